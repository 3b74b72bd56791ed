/*
 * Reads a file into a vector in one go, and gives nullopt when the open, the size query or the
 * full read fails.
 */
#include "script/whole_file.h"

#include "platform/files.h"

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const char* path) {
  platform::File file;
  if (!file.Open(platform::ToNativePath(path), platform::File::Mode::Read)) return std::nullopt;
  std::int64_t size = file.Size();
  if (size < 0) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (file.Read(bytes.data(), size) != size) return std::nullopt;
  return bytes;
}

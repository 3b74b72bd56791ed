/*
 * Gives a stream decoder the bytes of a plain file, found by passing the name through
 * ResolveGamePath. Open closes the earlier file and notes the size once. Positions are cut to 32
 * bits for the reader interface, and a failed read counts as 0 bytes.
 */
#include <algorithm>
#include <optional>

#include "sound/stream_readers.h"

bool CStreamFileReader::Open(const char* name) {
  Close();
  std::optional<std::string> path = platform::ResolveGamePath("", name ? name : "");
  if (!path || !m_file.Open(*path, platform::File::Mode::Read)) return false;
  // A negative size would turn into a huge unsigned number, so it counts as 0.
  m_size = static_cast<std::uint64_t>(std::max<std::int64_t>(m_file.Size(), 0));
  return true;
}

bool CStreamFileReader::Close() {
  m_file.Close();
  m_size = 0;
  return true;
}

std::uint32_t CStreamFileReader::Read(void* buffer, std::uint32_t count) {
  std::int64_t read = m_file.Read(buffer, count);
  return read < 0 ? 0 : static_cast<std::uint32_t>(read);
}

std::uint32_t CStreamFileReader::Seek(std::int32_t offset, int origin) {
  using Origin = platform::File::Origin;
  // origin indexes the table below, so other values are turned away first.
  if (origin < 0 || origin > 2) return UINT32_MAX;
  static constexpr Origin kOrigins[] = {Origin::Begin, Origin::Current, Origin::End};
  return static_cast<std::uint32_t>(m_file.Seek(offset, kOrigins[origin]));
}

std::uint32_t CStreamFileReader::Tell() { return static_cast<std::uint32_t>(m_file.Tell()); }

IStreamReader* CreateStreamFileReader() { return new CStreamFileReader; }

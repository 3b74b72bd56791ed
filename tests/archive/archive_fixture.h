// Helpers of the archive tests: owning references, archives written to a temporary folder and
// whole-entry reads.
#pragma once

#include <memory>
#include <string>

#include "archive/archive.h"
#include "support/temp_dir.h"
#include "support/vqx_writer.h"

namespace archive_test {

struct ReleaseRef {
  void operator()(IUnknown* object) const {
    if (object) object->Release();
  }
};
template <class I>
using Ref = std::unique_ptr<I, ReleaseRef>;

// Writes the image as relative (UTF-8) in dir and mounts it with OpenArchive.
inline Ref<IArchive> Mount(const support::TempDir& dir, const std::string& relative, const std::string& image) {
  return Ref<IArchive>(OpenArchive(dir.Write(relative, image).c_str()));
}

// The entry's bytes read through OpenFile, or "<null>" when it does not open.
inline std::string ReadEntry(IArchive* archive, const char* name) {
  Ref<IArchiveFile> file(archive->OpenFile(name));
  if (!file) return "<null>";
  std::string bytes(file->GetSize(), '\0');
  bytes.resize(file->Read(bytes.data(), bytes.size()));
  return bytes;
}

// The entry loaded whole with LoadFileToMemory, or "<null>".
inline std::string LoadEntry(IArchive* archive, const char* name) {
  std::uint32_t size = 0;
  std::uint8_t* bytes = LoadFileToMemory(archive, name, nullptr, &size);
  if (!bytes) return "<null>";
  std::string result(reinterpret_cast<char*>(bytes), size);
  delete[] bytes;
  return result;
}

// Deterministic bytes that zlib cannot shrink.
inline std::string NoiseBytes(std::size_t size, std::uint32_t seed = 1) {
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    seed = seed * 1103515245u + 12345u;
    c = static_cast<char>(seed >> 23);
  }
  return bytes;
}

}  // namespace archive_test

// Whole-entry loading for any container, with the entry's decompression.
#include <cstdint>
#include <new>

#include "archive/archive.h"

namespace {

// The compressed file and its unpacked size when that fits the 32-bit out size.
ICompressedFile* OpenWhole(IArchive* archive, const char* name, std::uint64_t extra, std::uint32_t& size) {
  if (!archive || !name) return nullptr;
  ICompressedFile* whole = archive->OpenCompressed(name);
  if (!whole) return nullptr;
  std::uint64_t unpacked = whole->GetSize();
  if (unpacked > UINT32_MAX - extra) {
    whole->Release();
    return nullptr;
  }
  size = static_cast<std::uint32_t>(unpacked);
  return whole;
}

}  // namespace

std::uint8_t* LoadFileToMemory(IArchive* archive, const char* name, void* buffer, std::uint32_t* size) {
  std::uint32_t unpacked;
  ICompressedFile* whole = OpenWhole(archive, name, 0, unpacked);
  if (!whole) return nullptr;
  auto* bytes = static_cast<std::uint8_t*>(buffer);
  if (!bytes) bytes = new (std::nothrow) std::uint8_t[unpacked];
  bool complete = bytes && whole->ReadAll(bytes) == unpacked;
  whole->Release();
  if (!complete) {
    if (!buffer) delete[] bytes;
    return nullptr;
  }
  if (size) *size = unpacked;
  return bytes;
}

char* LoadTextFile(IArchive* archive, const char* name, char* buffer, std::uint32_t* size) {
  std::uint32_t unpacked;
  ICompressedFile* whole = OpenWhole(archive, name, 1, unpacked);
  if (!whole) return nullptr;
  char* text = buffer ? buffer : new (std::nothrow) char[std::size_t{unpacked} + 1];
  if (!text) {
    whole->Release();
    return nullptr;
  }
  std::uint64_t produced = whole->ReadAll(text);
  whole->Release();
  // As for LoadFileToMemory, a stream that ends short of the unpacked size is a failed load: a
  // script cut short is reported missing instead of being run in part.
  if (produced != unpacked) produced = 0;
  text[produced] = '\0';
  if (size) *size = static_cast<std::uint32_t>(produced);
  return text;
}

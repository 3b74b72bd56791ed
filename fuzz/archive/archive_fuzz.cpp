// Mounts the input as a VQX archive and does everything a caller can: lookups, opening,
// seeking and reading entries, nested archives, listing, mapping and whole-file loading. The
// input is also decoded as an LZSS stream.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/lzss.h"

namespace {

const char* const kNames[] = {"a", "a.txt", "dir/a.txt", "DIR\\A.TXT", "/a", "x/y/z", "", "dir", "dir/", "s/start.txt"};

void UseFile(IArchiveFile* file) {
  std::uint8_t buffer[512];
  std::uint64_t size = file->GetSize();
  file->Read(buffer, sizeof buffer);
  file->Seek(-1, 2);
  file->Seek(static_cast<std::int64_t>(size / 2), 0);
  file->Read(buffer, sizeof buffer);
  if (IArchiveFile* copy = file->Duplicate()) {
    copy->Read(buffer, sizeof buffer);
    copy->Release();
  }
}

void UseName(IArchive* archive, const char* name, int depth) {
  archive->Exists(name);
  archive->IsCompressed(name);
  if (IArchiveFile* file = archive->OpenFile(name)) {
    UseFile(file);
    file->Release();
  }
  if (IMappingFile* mapping = archive->OpenMapping(name)) {
    if (const void* view = mapping->MapView(0, 0)) {
      volatile std::uint8_t first = *static_cast<const std::uint8_t*>(view);
      (void)first;
    }
    mapping->Release();
  }
  std::uint32_t size = 0;
  delete[] LoadFileToMemory(archive, name, nullptr, &size);
  delete[] LoadTextFile(archive, name, nullptr, &size);
  if (depth < 2) {
    if (IArchive* nested = archive->OpenArchive(name)) {
      for (const FileInfo& info : nested->EnumFiles()) UseName(nested, info.path, depth + 1);
      nested->Release();
    }
  }
}

std::string TempPath() {
  static const std::string path = "/tmp/tavoka_archive_fuzz_" + std::to_string(getpid()) + ".vqx";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> out(4096);
  DecodeLzss(out.data(), out.size(), data, size);

  const std::string path = TempPath();
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, file);
    std::fclose(file);
  } else {
    return 0;
  }
  if (IArchive* archive = OpenArchive(path.c_str())) {
    for (const char* name : kNames) UseName(archive, name, 0);
    std::vector<FileInfo> files = archive->EnumFiles();
    for (std::size_t i = 0; i < files.size() && i < 64; ++i) UseName(archive, files[i].path, 0);
    archive->Release();
  }
  std::remove(path.c_str());
  return 0;
}

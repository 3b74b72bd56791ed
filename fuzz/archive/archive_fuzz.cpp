// Mounts the input as a VQX archive and does everything a caller can: lookups, opening,
// seeking and reading entries, nested archives, listing, mapping and whole-file loading.
#include <cstdint>
#include <vector>

#include "archive/archive.h"
#include "support/memory_file.h"
#include "support/quiet_reports.h"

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

void UseName(IArchive* archive, const char* name, int depth);

// Every listed file is looked up; the first few are also opened, mapped and loaded in every
// way. Each opening costs system calls, which would otherwise take most of an input's time.
void UseListing(IArchive* archive, int depth) {
  constexpr std::size_t kLookedUp = 64;
  constexpr std::size_t kOpened = 4;
  const std::vector<FileInfo> files = archive->EnumFiles();
  for (std::size_t i = 0; i < files.size() && i < kLookedUp; ++i) {
    if (i < kOpened) {
      UseName(archive, files[i].path, depth);
    } else {
      archive->Exists(files[i].path);
      archive->IsCompressed(files[i].path);
    }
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
      UseListing(nested, depth + 1);
      nested->Release();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  support::SilenceReports();  // the assertion of an unknown version
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const support::MemoryFile file("tavoka_archive_fuzz");
  if (!file.Hold(data, size)) return 0;
  if (IArchive* archive = OpenArchive(file.Path().c_str())) {
    for (const char* name : kNames) UseName(archive, name, 0);
    UseListing(archive, 0);
    archive->Release();
  }
  return 0;
}

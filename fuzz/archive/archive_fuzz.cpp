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

// Opening an entry costs system calls, which would take most of an input's time: every name is
// looked up, but only the first few that exist are opened, loaded and mapped, across the archive
// and its nested ones.
struct Uses {
  int opens = 3;
  int mappings = 1;
};

bool UseName(IArchive* archive, const char* name, int depth, Uses& uses);

// Every listed file is looked up and used while the uses last.
void UseListing(IArchive* archive, int depth, Uses& uses) {
  constexpr std::size_t kLookedUp = 64;
  const std::vector<FileInfo> files = archive->EnumFiles();
  for (std::size_t i = 0; i < files.size() && i < kLookedUp; ++i) UseName(archive, files[i].path, depth, uses);
}

// Asks everything of a name that exists while the opens last; true when it did. Most names
// looked up are listed ones beyond the opens, which this asks only whether they exist.
bool UseName(IArchive* archive, const char* name, int depth, Uses& uses) {
  if (!archive->Exists(name) || uses.opens == 0) return false;
  --uses.opens;
  archive->IsCompressed(name);
  if (IArchiveFile* file = archive->OpenFile(name)) {
    UseFile(file);
    file->Release();
  }
  if (uses.mappings > 0) {
    if (IMappingFile* mapping = archive->OpenMapping(name)) {
      --uses.mappings;
      if (const void* view = mapping->MapView(0, 0)) {
        volatile std::uint8_t first = *static_cast<const std::uint8_t*>(view);
        (void)first;
      }
      mapping->Release();
    }
  }
  std::uint32_t size = 0;
  delete[] LoadFileToMemory(archive, name, nullptr, &size);
  delete[] LoadTextFile(archive, name, nullptr, &size);
  if (depth < 2) {
    if (IArchive* nested = archive->OpenArchive(name)) {
      UseListing(nested, depth + 1, uses);
      nested->Release();
    }
  }
  return true;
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
    Uses uses;
    // Most fixed names are missing: they miss a lookup of files only too.
    for (const char* name : kNames)
      if (!UseName(archive, name, 0, uses)) archive->IsCompressed(name);
    UseListing(archive, 0, uses);
    archive->Release();
  }
  return 0;
}

// The mounting functions: archive files by their version byte, and plain folders.
#include "archive/archive.h"
#include "archive/archive5.h"
#include "archive/archive6.h"
#include "archive/dir_archive.h"
#include "foundation/exception.h"

IArchive* CreateArchive5(const char* path) { return LoadArchive<CArchive5>(platform::ToNativePath(path)); }

IArchive* CreateArchive6(const char* path) { return LoadArchive<CArchive6>(platform::ToNativePath(path)); }

IArchive* OpenArchive(const char* path) {
  const std::string nativePath = platform::ToNativePath(path);
  platform::File file;
  if (!file.Open(nativePath, platform::File::Mode::Read)) return nullptr;
  std::uint8_t head[2];
  if (file.Read(head, sizeof head) != sizeof head) return nullptr;  // too short to have a version
  // The index is read through the same file: a second open would walk the path again.
  switch (head[1]) {
    case 5: return LoadArchive<CArchive5>(nativePath, 0, UINT64_MAX, std::move(file));
    case 6: return LoadArchive<CArchive6>(nativePath, 0, UINT64_MAX, std::move(file));
    default:
      ReportAssert("未対応のVQX形式", "archive", 1718);
      return nullptr;
  }
}

IArchive* OpenDirArchive(const char* path) {
  auto* archive = new CDirArchive;
  if (!archive->SetDirectory(path)) {
    archive->Release();
    return nullptr;
  }
  return archive;
}

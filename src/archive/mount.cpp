// The mounting functions: archive files by their version byte, and plain folders.
#include "archive/archive.h"
#include "archive/archive5.h"
#include "archive/archive6.h"
#include "archive/dir_archive.h"
#include "foundation/exception.h"

IArchive* CreateArchive5(const char* path) { return LoadArchive<CArchive5>(platform::ToNativePath(path)); }

IArchive* CreateArchive6(const char* path) { return LoadArchive<CArchive6>(platform::ToNativePath(path)); }

IArchive* OpenArchive(const char* path) {
  platform::File file;
  if (!file.Open(platform::ToNativePath(path), platform::File::Mode::Read)) return nullptr;
  std::uint8_t head[2];
  if (file.Read(head, sizeof head) != sizeof head) return nullptr;  // too short to have a version
  file.Close();
  switch (head[1]) {
    case 5: return CreateArchive5(path);
    case 6: return CreateArchive6(path);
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

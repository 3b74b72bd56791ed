// CDirArchive: a plain folder as a container. Names resolve through the platform's resolver
// under the folder and never leave it: absolute names, drive names and ".." are refused.
#pragma once

#include <string>

#include "archive/archive.h"

class CDirArchive : public CComImpl<IArchive> {
 public:
  // Keeps the path with "/" appended unless it ends in "/" or "\"; true when the folder exists.
  bool SetDirectory(const char* path);
  const std::string& GetDirectory() const { return m_path; }

  HRESULT QueryInterface(const IID& iid, void** object) override;
  bool Exists(const char* name) override;
  IArchiveFile* OpenFile(const char* name) override;
  IMappingFile* OpenMapping(const char* name) override;
  // A nested archive in a folder is always read as version 6.
  IArchive* OpenArchive(const char* name) override;
  std::vector<FileInfo> EnumFiles() override { return {}; }
  IArchive* Duplicate() override;
  bool IsCompressed(const char*) override { return false; }
  ICompressedFile* OpenCompressed(const char* name) override;

 private:
  // The native path of a name inside the folder, or "" when the name is refused.
  std::string Resolve(const char* name) const;

  std::string m_path;    // Shift-JIS, ending in "/" or "\"
  std::string m_native;  // the folder on this file system
};

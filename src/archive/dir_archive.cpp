/*
 * Serves a folder on disk through the archive interface by resolving each name to a native path
 * under m_native. SetDirectory has to run first, because it supplies that root. A refused name
 * resolves to an empty path, which the callers of Resolve turn into false or null.
 */
#include "archive/dir_archive.h"

#include "archive/archive6.h"
#include "archive/archive_file.h"
#include "archive/compressed_file.h"
#include "archive/mapping_file.h"

bool CDirArchive::SetDirectory(const char* path) {
  m_path = path;
  if (m_path.empty() || (m_path.back() != '/' && m_path.back() != '\\')) m_path += '/';
  // Both paths are replaced even when the folder turns out not to exist and the result is false.
  m_native = platform::ToNativePath(m_path);
  return platform::IsFolder(m_native);
}

HRESULT CDirArchive::QueryInterface(const IID& iid, void** object) {
  return QueryOwnInterface<IArchive>(this, iid, IID_IArchive, object);
}

std::string CDirArchive::Resolve(const char* name) const {
  return platform::ResolveGamePath(m_native, name).value_or(std::string());
}

bool CDirArchive::Exists(const char* name) {
  std::string path = Resolve(name);
  return !path.empty() && (platform::IsFile(path) || platform::IsFolder(path));
}

IArchiveFile* CDirArchive::OpenFile(const char* name) {
  std::string path = Resolve(name);
  platform::File handle;
  if (path.empty() || !handle.Open(path, platform::File::Mode::Read)) return nullptr;  // never a folder
  std::int64_t size = handle.Size();
  if (size < 0) return nullptr;
  return new CArchiveFile(name, this, std::move(handle), 0, static_cast<std::uint64_t>(size));
}

IMappingFile* CDirArchive::OpenMapping(const char* name) { return OpenMappingOf(this, name); }

IArchive* CDirArchive::OpenArchive(const char* name) {
  std::string path = Resolve(name);
  if (path.empty() || !platform::IsFile(path)) return nullptr;
  return LoadArchive<CArchive6>(path);
}

IArchive* CDirArchive::Duplicate() {
  // Hands out the same object with one more reference, so every duplicate must be released like a
  // separate archive.
  AddRef();
  return this;
}

ICompressedFile* CDirArchive::OpenCompressed(const char* name) {
  IArchiveFile* file = OpenFile(name);
  if (!file) return nullptr;
  ICompressedFile* whole = new CFlatFile(file);
  // The reader took its own reference in its constructor; dropping this one leaves the file's
  // lifetime to the reader.
  file->Release();
  return whole;
}

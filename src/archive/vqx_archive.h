// What the version-5 and version-6 readers share: the container file and base, the lookup walk,
// the listing and the slots that differ only in how an entry's name is matched.
#pragma once

#include <string>
#include <string_view>

#include "archive/archive.h"

class CVqxArchive : public CComImpl<IArchive> {
 public:
  HRESULT QueryInterface(const IID& iid, void** object) override;
  bool Exists(const char* name) override { return Lookup(name, false) >= 0; }
  IMappingFile* OpenMapping(const char* name) override;
  std::vector<FileInfo> EnumFiles() override;
  IArchive* Duplicate() override;
  bool IsCompressed(const char* name) override;
  ICompressedFile* OpenCompressed(const char* name) override;

 protected:
  // An index entry as the walk sees it; a folder's range is [sector, sector + unpackedSize).
  struct Entry {
    bool folder;
    std::uint32_t sector;
    std::uint32_t storedSize;
    std::uint32_t unpackedSize;
  };

  // Listing stops this deep: a listed path of 259 bytes holds at most 130 folders, and a
  // damaged index must not recurse without end.
  static constexpr int kMaxListDepth = 130;

  virtual std::size_t EntryCount() const = 0;
  virtual Entry GetEntry(std::size_t index) const = 0;
  // Searches a folder's valid range, first match winning: the global index, or -1. FindDir
  // matches folder entries only; FindFile with filesOnly (the entry is to be opened) skips
  // the folders that the version can tell from files.
  virtual long FindDir(const Entry& range, std::string_view component) const = 0;
  virtual long FindFile(const Entry& range, std::string_view leaf, bool filesOnly) const = 0;
  // Appends the entry's name as a listing shows it.
  virtual void AppendListedName(std::size_t index, std::string& out) const = 0;
  virtual bool UsesLzss() const = 0;

  // Opens the container unless file is open already (a mount hands on the file it read the
  // version from) and checks that the archive starts inside [0, limit); the limit is the end of
  // the region the archive may use (the file's end, or the end of its parent's entry).
  bool OpenContainer(const std::string& nativePath, std::uint64_t base, std::uint64_t limit, platform::File& file);
  // Reads size bytes at base + offset, failing when they reach past the limit or come out short.
  bool ReadIndexBytes(const platform::File& file, std::uint64_t offset, void* bytes, std::size_t size) const;
  // The same into bytes, resized only once the range is known to lie in the archive: a table
  // sized from a damaged header is not allocated.
  bool ReadIndexBytes(const platform::File& file, std::uint64_t offset, std::size_t size, std::vector<std::uint8_t>& bytes) const;
  bool IsRangeValid(const Entry& folder) const;

  // Global entry index, or -1.
  long Lookup(const char* name, bool filesOnly) const;
  // The entry as an archive file positioned at its first byte, or null.
  IArchiveFile* OpenEntryFile(const char* name);
  // The entry as a nested archive of class A (same version), or null.
  template <class A>
  IArchive* OpenNestedArchive(const char* name);

  std::string m_path;
  std::uint64_t m_base = 0;
  std::uint64_t m_limit = 0;

 private:
  // The entry's data range (absolute offset and size) when it lies inside the archive's region.
  bool DataRange(const Entry& entry, std::uint64_t& offset) const;
  // Lists the files below folder; path holds the folder's listed path and is grown and cut back
  // in place.
  void EnumDir(const Entry& folder, std::string& path, int depth, std::size_t& budget,
               std::vector<FileInfo>& out) const;
};

// A new archive of class A with its index loaded from the container file (native path) at
// base, the archive lying before limit; null when the index does not load. file, when open, is
// the container already opened.
template <class A>
IArchive* LoadArchive(const std::string& nativePath, std::uint64_t base = 0, std::uint64_t limit = UINT64_MAX,
                      platform::File file = {}) {
  A* archive = new A;
  if (!archive->LoadIndex(nativePath, base, limit, std::move(file))) {
    archive->Release();
    return nullptr;
  }
  return archive;
}

template <class A>
IArchive* CVqxArchive::OpenNestedArchive(const char* name) {
  long index = Lookup(name, true);
  if (index < 0) return nullptr;
  Entry entry = GetEntry(static_cast<std::size_t>(index));
  std::uint64_t offset;
  if (!DataRange(entry, offset)) return nullptr;
  return LoadArchive<A>(m_path, offset, offset + entry.storedSize);
}

/*
 * Turns a requested name into an entry of the index, and the entry into an open file, a
 * decompressor or a listing. Lookup walks the folders from entry 0 to a global index, DataRange
 * turns that entry's sector into an absolute offset, and the open methods build on the result.
 * Entry access and name matching come from the derived class through virtual calls. OpenContainer
 * has to succeed first, because it sets the path, base and limit that the range checks rely on.
 */
#include "archive/vqx_archive.h"

#include "archive/archive_file.h"
#include "archive/compressed_file.h"
#include "archive/lzss.h"
#include "archive/mapping_file.h"
#include "archive/vqx_format.h"
#include "archive/vqx_path.h"
#include "platform/text.h"

HRESULT CVqxArchive::QueryInterface(const IID& iid, void** object) {
  return QueryOwnInterface<IArchive>(this, iid, IID_IArchive, object);
}

IMappingFile* CVqxArchive::OpenMapping(const char* name) { return OpenMappingOf(this, name); }

// Hands out this same object with one more reference, so each duplicate needs its own Release.
IArchive* CVqxArchive::Duplicate() {
  AddRef();
  return this;
}

bool CVqxArchive::OpenContainer(const std::string& nativePath, std::uint64_t base, std::uint64_t limit,
                                platform::File& file) {
  m_path = nativePath;
  m_base = base;
  if (!file.IsOpen() && !file.Open(nativePath, platform::File::Mode::Read)) return false;
  std::int64_t size = file.Size();
  if (size < 0) return false;
  m_limit = std::min<std::uint64_t>(limit, static_cast<std::uint64_t>(size));
  // Success guarantees m_base < m_limit, so the subtractions in ReadIndexBytes cannot wrap.
  return base < m_limit;
}

bool CVqxArchive::ReadIndexBytes(const platform::File& file, std::uint64_t offset, void* bytes, std::size_t size) const {
  // Subtracting from the limit avoids an overflowing sum. With base 2048 and limit 10240 there are
  // 8192 bytes: offset 8000 leaves 192, so a size of 200 fails.
  if (offset > m_limit - m_base || size > m_limit - m_base - offset) return false;
  return file.ReadAt(static_cast<std::int64_t>(m_base + offset), bytes, static_cast<std::int64_t>(size)) ==
         static_cast<std::int64_t>(size);
}

bool CVqxArchive::ReadIndexBytes(const platform::File& file, std::uint64_t offset, std::size_t size,
                                 std::vector<std::uint8_t>& bytes) const {
  if (offset > m_limit - m_base || size > m_limit - m_base - offset) return false;
  bytes.resize(size);
  return ReadIndexBytes(file, offset, bytes.data(), size);
}

bool CVqxArchive::IsRangeValid(const Entry& folder) const {
  // With 10 entries, first child 8 and count 2 pass, while count 3 fails. An empty folder may
  // point just past the last entry.
  return folder.sector <= EntryCount() && folder.unpackedSize <= EntryCount() - folder.sector;
}

bool CVqxArchive::DataRange(const Entry& entry, std::uint64_t& offset) const {
  // The sector is widened before the multiplication: sector 0x200000 times 2048 is 2^32, which
  // would become 0 in 32 bits.
  offset = m_base + static_cast<std::uint64_t>(entry.sector) * kVqxSectorSize;
  return offset <= m_limit && entry.storedSize <= m_limit - offset;
}

// Each folder component narrows the range to that folder's children, and the leaf is searched in
// the last range. The range is checked before every search because FindDir and FindFile expect a
// valid one.
long CVqxArchive::Lookup(const char* name, bool filesOnly) const {
  VqxLookupPath path(name);
  Entry range = GetEntry(0);
  for (std::string_view component; path.NextFolder(component);) {
    if (!IsRangeValid(range)) return -1;
    long folder = FindDir(range, component);
    if (folder < 0) return -1;
    range = GetEntry(static_cast<std::size_t>(folder));
  }
  if (!IsRangeValid(range)) return -1;
  return FindFile(range, path.Rest(), filesOnly);
}

IArchiveFile* CVqxArchive::OpenEntryFile(const char* name) {
  long index = Lookup(name, true);
  if (index < 0) return nullptr;
  Entry entry = GetEntry(static_cast<std::size_t>(index));
  std::uint64_t offset;
  if (!DataRange(entry, offset)) return nullptr;
  // Each opened entry gets a handle of its own, so its read position is independent of other open
  // entries.
  platform::File handle;
  if (!handle.Open(m_path, platform::File::Mode::Read)) return nullptr;
  if (handle.Seek(static_cast<std::int64_t>(offset), platform::File::Origin::Begin) < 0) return nullptr;
  return new CArchiveFile(name, this, std::move(handle), offset, entry.storedSize);
}

bool CVqxArchive::IsCompressed(const char* name) {
  long index = Lookup(name, true);
  return index >= 0 && GetEntry(static_cast<std::size_t>(index)).unpackedSize != 0;
}

ICompressedFile* CVqxArchive::OpenCompressed(const char* name) {
  long index = Lookup(name, true);
  if (index < 0) return nullptr;
  Entry entry = GetEntry(static_cast<std::size_t>(index));
  // An unpacked size that no stream of the stored size can reach is a damaged index, and the
  // caller would allocate it.
  if (entry.unpackedSize != 0) {
    std::uint64_t most = UsesLzss() ? MaxLzssOutput(entry.storedSize) : CZipFile::MaxUnpackedSize(entry.storedSize);
    if (entry.unpackedSize > most) return nullptr;
  }
  IArchiveFile* file = OpenFile(name);
  if (!file) return nullptr;
  ICompressedFile* whole;
  if (entry.unpackedSize == 0) whole = new CFlatFile(file);
  else if (UsesLzss()) whole = new CEggFile(file, entry.unpackedSize);
  else whole = new CZipFile(file, entry.unpackedSize);
  // Gives up this function's own reference, which leaves the file's lifetime to the wrapper.
  file->Release();
  return whole;
}

std::vector<FileInfo> CVqxArchive::EnumFiles() {
  std::vector<FileInfo> files;
  // A tree visits each entry once; a damaged index that loops or shares ranges stops there.
  std::size_t budget = EntryCount();
  std::string path;
  EnumDir(GetEntry(0), path, 0, budget, files);
  return files;
}

// Walks depth first in index order and lists files only, so an empty folder leaves no trace. The
// budget is shared by reference across the whole recursion.
void CVqxArchive::EnumDir(const Entry& folder, std::string& path, int depth, std::size_t& budget,
                            std::vector<FileInfo>& out) const {
  if (depth > kMaxListDepth || !IsRangeValid(folder)) return;
  const std::size_t prefix = path.size();
  for (std::uint32_t i = 0; i < folder.unpackedSize && budget > 0; ++i) {
    --budget;
    std::size_t index = folder.sector + i;
    Entry entry = GetEntry(index);
    // Drops what the previous sibling and its subtree appended: after "a/b.txt" the path is "a/"
    // again before the next name.
    path.resize(prefix);
    AppendListedName(index, path);
    if (path.size() > sizeof FileInfo::path) path.resize(sizeof FileInfo::path);  // cut below anyway
    if (entry.folder) {
      path += '/';
      EnumDir(entry, path, depth + 1, budget, out);
      continue;
    }
    FileInfo info;
    platform::CopyBounded(info.path, sizeof info.path, path);
    info.size = entry.storedSize;
    // Relative to the archive's start, unlike DataRange, which adds m_base: sector 3 is listed as
    // 6144 in a nested archive too.
    info.offset = static_cast<std::uint64_t>(entry.sector) * kVqxSectorSize;
    out.push_back(info);
  }
}

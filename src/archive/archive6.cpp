/*
 * Loads a version-6 index into an entry array and a name table, then answers lookups by scanning a
 * range of that array. Loading validates the index once, and the accessors and the search rely on
 * that instead of checking bounds themselves. In a folder entry, sector is the index of the first
 * child and unpackedSize the number of children.
 */
#include "archive/archive6.h"

#include <algorithm>

#include "platform/text.h"

bool CArchive6Base::LoadIndex(const std::string& nativePath, std::uint64_t base, std::uint64_t limit, platform::File file) {
  if (!OpenContainer(nativePath, base, limit, file)) return false;
  std::uint8_t header[kVqxHeader6Size];
  if (!ReadIndexBytes(file, 0, header, sizeof header)) return false;
  m_header = ReadVqxHeader6(header);
  if (m_header.version != 6 || m_header.entryCount == 0) return false;

  std::vector<std::uint8_t> table;
  if (!ReadIndexBytes(file, kVqxHeader6Size, std::size_t{m_header.entryCount} * kVqxEntry6Size, table)) return false;
  if (!ReadIndexBytes(file, kVqxHeader6Size + table.size(), m_header.nameTableSize, m_names)) return false;
  // Both tables must be plain before this point ends: the entries are parsed and the names
  // searched for NULs right afterwards.
  if (m_header.flags & kVqxFlagScrambled) {
    UnscrambleEntries6(table.data(), table.size());
    UnscrambleNames6(m_names.data(), m_names.size());
  }
  m_entries.resize(m_header.entryCount);
  for (std::size_t i = 0; i < m_entries.size(); ++i) m_entries[i] = ReadVqxEntry6(&table[i * kVqxEntry6Size]);
  return IsIndexConsistent();
}

bool CArchive6Base::IsIndexConsistent() const {
  // Entry 0 has to hold a valid child range even when its folder flag is clear.
  if (!IsRangeValid(GetEntry(0))) return false;
  // A name is terminated when a NUL stands at or after its offset, that is up to the last NUL.
  auto lastNul = std::find(m_names.rbegin(), m_names.rend(), 0);
  if (lastNul == m_names.rend()) return false;
  // For the five bytes "a", NUL, "b", "c", NUL this gives 5 - 1 = 4, so an offset of 4 still
  // passes as an empty name.
  std::size_t lastNameStart = static_cast<std::size_t>(m_names.rend() - lastNul) - 1;
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    if ((m_entries[i].nameOffset & ~kVqxFolderFlag6) > lastNameStart) return false;
    if (i != 0 && IsFolder(i) && !IsRangeValid(GetEntry(i))) return false;
  }
  return true;
}

const char* CArchive6Base::Name(std::size_t index) const {
  return reinterpret_cast<const char*>(&m_names[m_entries[index].nameOffset & ~kVqxFolderFlag6]);
}

CVqxArchive::Entry CArchive6Base::GetEntry(std::size_t index) const {
  const VqxEntry6& e = m_entries[index];
  return {IsFolder(index), e.sector, e.storedSize, e.unpackedSize};
}

long CArchive6Base::FindInRange(const Entry& range, std::string_view name, Want want) const {
  // A range with sector 10 and unpackedSize 3 tries entries 10, 11 and 12 in order, and the first
  // match wins.
  for (std::uint32_t i = 0; i < range.unpackedSize; ++i) {
    std::size_t index = range.sector + i;
    if ((want == Want::Folder && !IsFolder(index)) || (want == Want::File && IsFolder(index))) continue;
    if (platform::EqualsNoCaseAscii(Name(index), name)) return static_cast<long>(index);
  }
  return -1;
}

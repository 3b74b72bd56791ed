/*
 * Reads a version-5 index into memory and answers the base class's lookups from it. LoadIndex has
 * to succeed first; after that folders and files are found by a linear scan over a range of the
 * entry table, with names compared at their full padded width.
 */
#include "archive/archive5.h"

#include <array>
#include <cstring>
#include <string_view>

#include "platform/text.h"

namespace {

using PaddedName = std::array<char, kVqxName5Size>;

// The 20 bytes a request is compared over: padded with blanks, a longer one cut.
PaddedName Padded(std::string_view text) {
  PaddedName padded;
  padded.fill(' ');
  text.copy(padded.data(), padded.size());
  return padded;
}

bool SameName(const std::uint8_t* stored, const PaddedName& padded) {
  std::string_view name(reinterpret_cast<const char*>(stored), kVqxName5Size);
  return platform::EqualsNoCaseAscii(name, std::string_view(padded.data(), padded.size()));
}

}  // namespace

bool CArchive5::LoadIndex(const std::string& nativePath, std::uint64_t base, std::uint64_t limit, platform::File file) {
  if (!OpenContainer(nativePath, base, limit, file)) return false;
  std::uint8_t header[kVqxHeader5Size];
  if (!ReadIndexBytes(file, 0, header, sizeof header)) return false;
  m_header = ReadVqxHeader5(header);
  // An empty table is refused because entry 0 is needed below.
  if (m_header.version != 5 || m_header.entryCount == 0) return false;

  std::vector<std::uint8_t> table;
  // The count is widened before multiplying, so a large one does not wrap at 32 bits.
  if (!ReadIndexBytes(file, kVqxHeader5Size, std::size_t{m_header.entryCount} * kVqxEntry5Size, table)) return false;
  // Must come before decoding, which reads names and numbers from the plain bytes.
  if (m_header.flags & kVqxFlagScrambled) UnscrambleEntries5(table.data(), table.size());
  m_entries.resize(m_header.entryCount);
  for (std::size_t i = 0; i < m_entries.size(); ++i) m_entries[i] = ReadVqxEntry5(&table[i * kVqxEntry5Size]);
  return IsRangeValid(GetEntry(0));
}

// For a folder, sector is the index of its first child and unpackedSize the number of children,
// which is how the searches below use them.
CVqxArchive::Entry CArchive5::GetEntry(std::size_t index) const {
  const VqxEntry5& e = m_entries[index];
  return {(e.name[0] & kVqxFolderFlag5) != 0, e.sector, e.storedSize, e.unpackedSize};
}

long CArchive5::FindDir(const Entry& range, std::string_view component) const {
  const PaddedName padded = Padded(component);
  for (std::uint32_t i = 0; i < range.unpackedSize; ++i) {
    const VqxEntry5& e = m_entries[range.sector + i];
    if (!(e.name[0] & kVqxFolderFlag5)) continue;
    std::uint8_t name[kVqxName5Size];
    std::memcpy(name, e.name, sizeof name);
    // The flag is cleared in a copy, leaving the table intact. The result is an index into the
    // whole table: the third child of a folder starting at 10 gives 12.
    name[0] &= static_cast<std::uint8_t>(~kVqxFolderFlag5);
    if (SameName(name, padded)) return static_cast<long>(range.sector + i);
  }
  return -1;
}

// The stored bytes as they stand, folder flag included: a file whose name begins with a
// double-byte character carries bit 7 too, so this version cannot tell it from a folder.
long CArchive5::FindFile(const Entry& range, std::string_view leaf, bool) const {
  const PaddedName padded = Padded(leaf);
  for (std::uint32_t i = 0; i < range.unpackedSize; ++i)
    if (SameName(m_entries[range.sector + i].name, padded)) return static_cast<long>(range.sector + i);
  return -1;
}

void CArchive5::AppendListedName(std::size_t index, std::string& out) const {
  const VqxEntry5& e = m_entries[index];
  const std::size_t start = out.size();
  out.append(reinterpret_cast<const char*>(e.name), kVqxName5Size);
  out[start] = static_cast<char>(out[start] & ~kVqxFolderFlag5);
  // Searches from this name's start, so blanks already in out do not count; a name filling all 20
  // bytes has no blank and stays whole.
  std::size_t blank = out.find(' ', start);
  if (blank != std::string::npos) out.resize(blank);
}

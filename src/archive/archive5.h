// CArchive5: a version-5 VQX archive. Names are 20 bytes padded with blanks and compared over
// 20 bytes without ASCII case; bit 7 of a name's first byte flags a folder.
#pragma once

#include <vector>

#include "archive/vqx_archive.h"
#include "archive/vqx_format.h"

class CArchive5 : public CVqxArchive {
 public:
  // Reads the index of the archive at base in the container file (native path); false when
  // the file cannot be read, is not version 5 or its index is cut short or out of bounds.
  bool LoadIndex(const std::string& nativePath, std::uint64_t base, std::uint64_t limit = UINT64_MAX,
                 platform::File file = {});

  IArchiveFile* OpenFile(const char* name) override { return OpenEntryFile(name); }
  IArchive* OpenArchive(const char* name) override { return OpenNestedArchive<CArchive5>(name); }

 protected:
  std::size_t EntryCount() const override { return m_entries.size(); }
  Entry GetEntry(std::size_t index) const override;
  long FindDir(const Entry& range, std::string_view component) const override;
  long FindFile(const Entry& range, std::string_view leaf, bool filesOnly) const override;
  void AppendListedName(std::size_t index, std::string& out) const override;
  bool UsesLzss() const override { return false; }

 private:
  VqxHeader5 m_header{};
  std::vector<VqxEntry5> m_entries;
};

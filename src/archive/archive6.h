// CArchive6Base and CArchive6: a version-6 VQX archive. Names live NUL-terminated in a name
// table and are compared whole without ASCII case; bit 31 of a name offset flags a folder.
#pragma once

#include <vector>

#include "archive/vqx_archive.h"
#include "archive/vqx_format.h"

class CArchive6Base : public CVqxArchive {
 public:
  // Reads the index of the archive at base in the container file (native path); false when
  // the file cannot be read, is not version 6, or its index is cut short or inconsistent (a
  // child range outside the entry table, a name outside the name table or without its NUL).
  bool LoadIndex(const std::string& nativePath, std::uint64_t base, std::uint64_t limit = UINT64_MAX,
                 platform::File file = {});

 protected:
  std::size_t EntryCount() const override { return m_entries.size(); }
  Entry GetEntry(std::size_t index) const override;
  long FindDir(const Entry& range, std::string_view component) const override {
    return FindInRange(range, component, Want::Folder);
  }
  long FindFile(const Entry& range, std::string_view leaf, bool filesOnly) const override {
    return FindInRange(range, leaf, filesOnly ? Want::File : Want::Any);
  }
  void AppendListedName(std::size_t index, std::string& out) const override { out += Name(index); }
  bool UsesLzss() const override { return (m_header.flags & kVqxFlagLzss) != 0; }

 private:
  enum class Want { Folder, File, Any };
  // The whole name compared without ASCII case.
  long FindInRange(const Entry& range, std::string_view name, Want want) const;
  const char* Name(std::size_t index) const;
  bool IsFolder(std::size_t index) const { return (m_entries[index].nameOffset & kVqxFolderFlag6) != 0; }
  bool IsIndexConsistent() const;

  VqxHeader6 m_header{};
  std::vector<VqxEntry6> m_entries;
  std::vector<std::uint8_t> m_names;
};

class CArchive6 final : public CArchive6Base {
 public:
  IArchiveFile* OpenFile(const char* name) override { return OpenEntryFile(name); }
  IArchive* OpenArchive(const char* name) override { return OpenNestedArchive<CArchive6>(name); }
};

// CMappingFile: a read-only memory mapping of one entry, one view at a time.
#pragma once

#include "archive/archive.h"

class CMappingFile : public CComImpl<IMappingFile> {
 public:
  explicit CMappingFile(IArchiveFile* file);
  ~CMappingFile() override;

  HRESULT QueryInterface(const IID& iid, void** object) override;
  std::uint64_t GetSize() override { return m_file->GetSize(); }
  const void* MapView(std::uint64_t offset, std::uint32_t size) override;
  IMappingFile* Duplicate() override;

 private:
  void Unmap();

  IArchiveFile* m_file;
  std::unique_ptr<platform::FileMapping> m_hMap;
  std::uint64_t m_base;
  platform::MappedView m_view;
};

// OpenFile of the name wrapped in a mapping; null when the file is null.
IMappingFile* OpenMappingOf(IArchive* archive, const char* name);

// CArchiveFile: a window onto a byte range of a container file, read through a file handle of
// its own, so that reading one entry never moves the position of another.
#pragma once

#include <string>

#include "archive/archive.h"

class CArchiveFile : public CComImpl<IArchiveFile> {
 public:
  // The handle already stands at base; the file holds a reference on owner.
  CArchiveFile(const char* name, IArchive* owner, platform::File handle, std::uint64_t base, std::uint64_t size);
  ~CArchiveFile() override;

  HRESULT QueryInterface(const IID& iid, void** object) override;
  std::uint64_t GetSize() override { return m_size; }
  std::int64_t Seek(std::int64_t offset, int origin) override;
  std::int64_t Tell() override;
  std::uint64_t Read(void* buffer, std::uint64_t count) override;
  IArchiveFile* Duplicate() override;
  platform::File* GetHandle() override { return &m_handle; }
  std::int64_t GetRawPosition() override { return m_handle.Tell(); }
  std::unique_ptr<platform::FileMapping> CreateMapping() override;
  platform::MappedView MapView(platform::FileMapping& mapping, std::uint64_t offset, std::uint32_t size) override;
  void UnmapView(const platform::MappedView& view) override;

 private:
  IArchive* m_owner;
  std::string m_name;
  platform::File m_handle;
  std::uint64_t m_base;
  std::uint64_t m_size;
};

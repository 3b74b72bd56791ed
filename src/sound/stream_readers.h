// The byte sources of the stream decoders: a plain file, or an entry of an archive.
#pragma once

#include <cstdint>

#include "platform/files.h"
#include "sound/stream_control.h"

struct IArchive;
struct IArchiveFile;

// A plain file, named relative to the working folder; absolute names and ".." are refused.
class CStreamFileReader : public CStreamObject<IStreamReader> {
 public:
  ~CStreamFileReader() override = default;
  bool Open(const char* name) override;
  bool Close() override;
  std::uint32_t Read(void* buffer, std::uint32_t count) override;
  std::uint32_t Seek(std::int32_t offset, int origin) override;
  std::uint32_t Tell() override;
  std::uint64_t GetSize() override { return m_size; }

 private:
  platform::File m_file;
  std::uint64_t m_size = 0;
};

// An entry of an archive, read through a file handle of its own.
class CStreamArchiveReader : public CStreamObject<IStreamReader> {
 public:
  // Holds a reference of its own on the archive.
  explicit CStreamArchiveReader(IArchive* archive);
  ~CStreamArchiveReader() override;
  bool Open(const char* name) override;
  bool Close() override;
  // 0 once the entry's end is reached.
  std::uint32_t Read(void* buffer, std::uint32_t count) override;
  std::uint32_t Seek(std::int32_t offset, int origin) override;
  std::uint32_t Tell() override;
  std::uint64_t GetSize() override;

 private:
  IArchive* m_archive;
  IArchiveFile* m_file = nullptr;
};

// Closed readers with one reference.
IStreamReader* CreateStreamFileReader();
IStreamReader* CreateStreamArchiveReader(IArchive* archive);

// Whole-entry readers: CFlatFile for entries stored plain, CZipFile for zlib streams and
// CEggFile for LZSS streams. Each wraps the entry's archive file and decompresses into a
// buffer of GetSize() bytes that the caller supplies.
#pragma once

#include "archive/archive.h"

// What the three classes share: the wrapped file (one reference held) and the unpacked size.
class CCompressedFileBase : public CComImpl<ICompressedFile> {
 public:
  HRESULT QueryInterface(const IID& iid, void** object) override;
  std::uint64_t GetSize() override { return m_unpackedSize; }
  std::uint64_t GetStoredSize() override { return m_file->GetSize(); }

 protected:
  CCompressedFileBase(IArchiveFile* file, std::uint64_t unpackedSize);
  ~CCompressedFileBase() override;

  IArchiveFile* m_file;
  std::uint64_t m_unpackedSize;
};

class CFlatFile : public CCompressedFileBase {
 public:
  // The unpacked size is the file's own size.
  explicit CFlatFile(IArchiveFile* file) : CCompressedFileBase(file, file->GetSize()) {}
  // The bytes actually read.
  std::uint64_t ReadAll(void* destination) override;
};

class CZipFile : public CCompressedFileBase {
 public:
  // Entries of this many stored bytes or more are inflated in chunks of this size.
  static constexpr std::uint64_t kStreamChunk = 0x20000;
  static constexpr std::uint32_t kOutputBlock = 0x8000;

  CZipFile(IArchiveFile* file, std::uint64_t unpackedSize) : CCompressedFileBase(file, unpackedSize) {}
  // The bytes inflated, 0 when the stream is broken or ends short of a success; what was not
  // produced is zero-filled. One piece stops where the destination ends; streamed, a stream
  // that would produce more than the unpacked size gives 0.
  std::uint64_t ReadAll(void* destination) override;

  // The most a zlib stream of storedSize bytes can inflate to.
  static std::uint64_t MaxUnpackedSize(std::uint64_t storedSize) { return storedSize * 1032 + 1024; }

 private:
  std::uint64_t InflateStreamed(std::uint8_t* destination, std::uint64_t chunkSize);
};

class CEggFile : public CCompressedFileBase {
 public:
  CEggFile(IArchiveFile* file, std::uint64_t unpackedSize) : CCompressedFileBase(file, unpackedSize) {}
  // The bytes decoded, 0 on a short read or when the stream would produce more than the
  // unpacked size; what was not produced is zero-filled.
  std::uint64_t ReadAll(void* destination) override;
};

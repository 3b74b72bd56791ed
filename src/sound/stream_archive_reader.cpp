/*
 * Gives a stream decoder the bytes of one archive entry. The reader works on its own duplicate of
 * the archive, which it releases when destroyed, and Open lets go of the previous entry first.
 * With no entry open, Read and GetSize give 0, while Seek and Tell give UINT32_MAX.
 */
#include <algorithm>

#include "archive/archive.h"
#include "sound/stream_readers.h"

CStreamArchiveReader::CStreamArchiveReader(IArchive* archive) : m_archive(archive->Duplicate()) {}

CStreamArchiveReader::~CStreamArchiveReader() {
  // The entry is released before the archive it was opened from.
  Close();
  if (m_archive) m_archive->Release();
}

bool CStreamArchiveReader::Open(const char* name) {
  Close();
  m_file = m_archive && name ? m_archive->OpenFile(name) : nullptr;
  return m_file != nullptr;
}

bool CStreamArchiveReader::Close() {
  if (m_file) m_file->Release();
  m_file = nullptr;
  return true;
}

std::uint32_t CStreamArchiveReader::Read(void* buffer, std::uint32_t count) {
  if (!m_file) return 0;
  std::int64_t position = m_file->Tell();
  std::uint64_t size = m_file->GetSize();
  // At or past the end the entry is not read at all; the caller sees 0 bytes.
  if (position < 0 || static_cast<std::uint64_t>(position) >= size) return 0;
  std::uint64_t wanted = std::min<std::uint64_t>(count, size);
  return static_cast<std::uint32_t>(m_file->Read(buffer, wanted));
}

std::uint32_t CStreamArchiveReader::Seek(std::int32_t offset, int origin) {
  if (!m_file) return UINT32_MAX;
  return static_cast<std::uint32_t>(m_file->Seek(static_cast<std::int64_t>(offset), origin));
}

std::uint32_t CStreamArchiveReader::Tell() { return m_file ? static_cast<std::uint32_t>(m_file->Tell()) : UINT32_MAX; }

std::uint64_t CStreamArchiveReader::GetSize() { return m_file ? m_file->GetSize() : 0; }

IStreamReader* CreateStreamArchiveReader(IArchive* archive) { return new CStreamArchiveReader(archive); }

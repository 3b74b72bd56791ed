/*
 * Maps ranges of an archive entry into memory through the file it wraps, one view at a time. The
 * constructor takes its own reference and notes where the entry starts, and MapView adds that
 * start to the offsets it is given. Each MapView call first ends the view before it, even if the
 * new one fails.
 */
#include "archive/mapping_file.h"

#include "foundation/exception.h"

CMappingFile::CMappingFile(IArchiveFile* file) : m_file(file) {
  m_file->AddRef();
  m_file->Seek(0, 0);
  m_base = static_cast<std::uint64_t>(m_file->GetRawPosition());
  m_hMap = m_file->CreateMapping();
}

CMappingFile::~CMappingFile() {
  // The view and mapping go while the file is still held, as unmapping goes through it.
  Unmap();
  m_hMap.reset();
  m_file->Release();
}

HRESULT CMappingFile::QueryInterface(const IID& iid, void** object) {
  if (iid == IID_IArchiveFile) {
    m_file->AddRef();
    *object = m_file;
    return S_OK;
  }
  return QueryOwnInterface<IMappingFile>(this, iid, IID_IMappingFile, object);
}

void CMappingFile::Unmap() {
  if (m_view.address) m_file->UnmapView(m_view);
  m_view = {};
}

const void* CMappingFile::MapView(std::uint64_t offset, std::uint32_t size) {
  Unmap();
  std::uint64_t entrySize = GetSize();
  if (offset > entrySize) return nullptr;
  std::uint64_t length = size == 0 ? entrySize - offset : size;
  if (length > entrySize - offset) return nullptr;  // the view stays inside the entry
  if (!m_hMap) {
    ReportAssert("m_hMap!=NULL", "archive", 565);
    return nullptr;
  }
  std::uint64_t start = m_base + offset;
  // Views must start on a granularity boundary: with 65536, start 70000 gives lead 4464 and maps
  // from 65536.
  std::uint64_t lead = start % platform::AllocationGranularity();
  if (length + lead > UINT32_MAX) return nullptr;
  m_view = m_file->MapView(*m_hMap, start - lead, static_cast<std::uint32_t>(length + lead));
  if (!m_view.address) return nullptr;
  return static_cast<const std::uint8_t*>(m_view.address) + lead;
}

IMappingFile* CMappingFile::Duplicate() {
  IArchiveFile* copy = m_file->Duplicate();
  if (!copy) return nullptr;
  IMappingFile* mapping = new CMappingFile(copy);
  // The constructor added its own reference, so this drops only the local one.
  copy->Release();
  return mapping;
}

IMappingFile* OpenMappingOf(IArchive* archive, const char* name) {
  IArchiveFile* file = archive->OpenFile(name);
  if (!file) return nullptr;
  IMappingFile* mapping = new CMappingFile(file);
  file->Release();
  return mapping;
}

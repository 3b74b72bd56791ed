#include "archive/archive_file.h"

#include <algorithm>

CArchiveFile::CArchiveFile(const char* name, IArchive* owner, platform::File handle, std::uint64_t base,
                           std::uint64_t size)
    : m_owner(owner), m_name(name), m_handle(std::move(handle)), m_base(base), m_size(size) {
  m_owner->AddRef();
}

CArchiveFile::~CArchiveFile() {
  m_handle.Close();
  m_owner->Release();
}

HRESULT CArchiveFile::QueryInterface(const IID& iid, void** object) {
  if (iid == IID_IArchive) {
    m_owner->AddRef();
    *object = m_owner;
    return S_OK;
  }
  return QueryOwnInterface<IArchiveFile>(this, iid, IID_IArchiveFile, object);
}

std::int64_t CArchiveFile::Seek(std::int64_t offset, int origin) {
  std::int64_t from;
  switch (origin) {
    case 0: from = 0; break;
    case 1: from = Tell(); break;
    // From the last byte, so that a seek of 0 from the end succeeds and lands inside the entry.
    case 2: from = static_cast<std::int64_t>(m_size) - 1; break;
    default: return -1;
  }
  std::int64_t target;
  if (from < 0 && origin == 1) return -1;
  if (__builtin_add_overflow(from, offset, &target)) return -1;
  if (target < 0 || static_cast<std::uint64_t>(target) >= m_size) return -1;
  std::int64_t moved = m_handle.Seek(static_cast<std::int64_t>(m_base) + target, platform::File::Origin::Begin);
  return moved < 0 ? -1 : moved - static_cast<std::int64_t>(m_base);
}

std::int64_t CArchiveFile::Tell() {
  std::int64_t position = m_handle.Tell();
  return position < 0 ? -1 : position - static_cast<std::int64_t>(m_base);
}

std::uint64_t CArchiveFile::Read(void* buffer, std::uint64_t count) {
  std::int64_t position = Tell();
  if (position < 0 || static_cast<std::uint64_t>(position) >= m_size) return 0;
  std::uint64_t left = m_size - static_cast<std::uint64_t>(position);
  std::int64_t got = m_handle.Read(buffer, static_cast<std::int64_t>(std::min(count, left)));
  return got < 0 ? 0 : static_cast<std::uint64_t>(got);
}

IArchiveFile* CArchiveFile::Duplicate() {
  IArchiveFile* copy = m_owner->OpenFile(m_name.c_str());
  if (!copy) return nullptr;
  // Moved through the handle rather than Seek, so that a file standing at its end has a copy
  // standing there too.
  std::int64_t position = Tell();
  if (position > 0) copy->GetHandle()->Seek(position, platform::File::Origin::Current);
  return copy;
}

std::unique_ptr<platform::FileMapping> CArchiveFile::CreateMapping() { return platform::FileMapping::Create(m_handle); }

platform::MappedView CArchiveFile::MapView(platform::FileMapping& mapping, std::uint64_t offset, std::uint32_t size) {
  // A view may start at the granularity boundary below the entry but never reaches past it.
  std::uint64_t first = m_base - m_base % platform::AllocationGranularity();
  if (offset < first || offset > m_base + m_size || size > m_base + m_size - offset) return {};
  return mapping.MapView(offset, size);
}

void CArchiveFile::UnmapView(const platform::MappedView& view) { platform::FileMapping::UnmapView(view); }

// The COM-style base shared by resource access and the sound engine: interface identifiers,
// IUnknown and the reference-counting template every implementation derives from.
#pragma once

#include <atomic>
#include <cstdint>

using HRESULT = std::int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);

struct GUID {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::uint8_t Data4[8];
};
using IID = GUID;

constexpr bool operator==(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}

// {00000000-0000-0000-C000-000000000046}
inline constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct IUnknown {
  // S_OK with a new reference in *object, or E_NOINTERFACE with a null *object.
  virtual HRESULT QueryInterface(const IID& iid, void** object) = 0;
  virtual std::uint32_t AddRef() = 0;
  virtual std::uint32_t Release() = 0;

 protected:
  ~IUnknown() = default;  // objects go away through Release, via each interface's virtual destructor
};

// Reports a Release of an object whose count is already 0 (kept out of line so the template
// does not pull in the foundation's headers).
void ReportReleaseAtZero();

// The reference count of every implementation. A new object has one reference, owned by its
// creator; the last Release deletes it. Counts change atomically, so references may be taken
// and dropped on the main thread and the sound thread alike.
template <class I>
class CComImpl : public I {
 public:
  std::uint32_t AddRef() override { return static_cast<std::uint32_t>(m_refCount.fetch_add(1) + 1); }

  std::uint32_t Release() override {
    std::int32_t count = m_refCount.load();
    do {
      if (count == 0) {
        ReportReleaseAtZero();
        return 0;
      }
    } while (!m_refCount.compare_exchange_weak(count, count - 1));
    if (count - 1 == 0) delete this;
    return static_cast<std::uint32_t>(count - 1);
  }

  std::int32_t RefCount() const { return m_refCount.load(); }

 protected:
  CComImpl() = default;
  CComImpl(const CComImpl&) = delete;
  CComImpl& operator=(const CComImpl&) = delete;

  std::atomic<std::int32_t> m_refCount{1};
};

// QueryInterface for an object that answers only for IUnknown and its own interface.
template <class I>
HRESULT QueryOwnInterface(I* self, const IID& iid, const IID& own, void** object) {
  if (iid == IID_IUnknown || iid == own) {
    self->AddRef();
    *object = self;
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

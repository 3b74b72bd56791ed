/*
 * Maps ranges of a file for reading. Create duplicates the descriptor and records the file's size
 * once; MapView checks each range against that size. Views are not tracked: the caller passes each
 * one to UnmapView, and a view stays valid after its FileMapping is gone.
 */
#include "platform/file_mapping.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::size_t AllocationGranularity() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

std::unique_ptr<FileMapping> FileMapping::Create(const File& file) {
  if (!file.IsOpen()) return nullptr;
  int fd = ::dup(file.NativeHandle());
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<FileMapping>(new FileMapping(fd, static_cast<std::uint64_t>(st.st_size)));
}

FileMapping::~FileMapping() { ::close(fd_); }

// Comparing size with size_ - offset avoids an overflowing sum: in a 10000-byte file, offset 4096
// allows up to 5904 bytes.
MappedView FileMapping::MapView(std::uint64_t offset, std::size_t size) const {
  // Touching pages past the end of a file faults, so a view never reaches beyond it.
  if (size == 0 || offset > size_ || size > size_ - offset || offset % AllocationGranularity() != 0) return {};
  void* address = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd_, static_cast<off_t>(offset));
  if (address == MAP_FAILED) return {};
  return {address, size};
}

void FileMapping::UnmapView(const MappedView& view) {
  if (view.address) ::munmap(const_cast<void*>(view.address), view.length);
}

}  // namespace platform

#include "support/memory_file.h"

#include <sys/mman.h>
#include <unistd.h>

#include <stdexcept>

namespace support {

MemoryFile::MemoryFile(const char* name) : fd_(memfd_create(name, MFD_CLOEXEC)) {
  if (fd_ < 0) throw std::runtime_error("cannot make a memory file");
  path_ = "/proc/self/fd/" + std::to_string(fd_);
}

MemoryFile::~MemoryFile() { close(fd_); }

bool MemoryFile::Hold(const void* data, std::size_t size) const {
  if (ftruncate(fd_, 0) != 0) return false;
  const char* bytes = static_cast<const char*>(data);
  for (std::size_t done = 0; done < size;) {
    ssize_t n = pwrite(fd_, bytes + done, size - done, static_cast<off_t>(done));
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace support

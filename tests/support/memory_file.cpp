#include "support/memory_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace support {

// A file in /dev/shm (memory too) opens by a short path; /proc/self/fd/N, the only path of a
// memfd, costs a walk through /proc on every open, which is most of what an archive input takes.
MemoryFile::MemoryFile(const char* name) {
  std::string path = std::string("/dev/shm/") + name + ".XXXXXX";
  fd_ = mkostemp(path.data(), O_CLOEXEC);
  named_ = fd_ >= 0;
  if (!named_) fd_ = memfd_create(name, MFD_CLOEXEC);
  if (fd_ < 0) throw std::runtime_error("cannot make a memory file");
  path_ = named_ ? path : "/proc/self/fd/" + std::to_string(fd_);
}

MemoryFile::~MemoryFile() {
  close(fd_);
  if (named_) unlink(path_.c_str());
}

// Written over, then cut to size when the last content was longer: emptying the file first
// would free its pages every time.
bool MemoryFile::Hold(const void* data, std::size_t size) const {
  const char* bytes = static_cast<const char*>(data);
  for (std::size_t done = 0; done < size;) {
    ssize_t n = pwrite(fd_, bytes + done, size - done, static_cast<off_t>(done));
    if (n <= 0) {
      held_ = std::max(held_, done);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  if (size < held_ && ftruncate(fd_, static_cast<off_t>(size)) != 0) return false;
  held_ = size;
  return true;
}

}  // namespace support

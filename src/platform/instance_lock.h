// One running copy: a lock file held with flock for the life of the program.
#pragma once

#include <optional>
#include <string>

namespace platform {

class InstanceLock {
 public:
  // The lock on the file at nativePath (created when missing); nullopt when another copy
  // holds it.
  static std::optional<InstanceLock> Acquire(const std::string& nativePath);
  ~InstanceLock();
  InstanceLock(InstanceLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  InstanceLock& operator=(InstanceLock&&) = delete;
  InstanceLock(const InstanceLock&) = delete;

 private:
  explicit InstanceLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace platform

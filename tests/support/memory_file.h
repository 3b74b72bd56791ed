// A file that lives in memory but has a path, for code that opens files by name: fuzz targets
// hand each input to file readers without writing a file to disk per input.
#pragma once

#include <cstddef>
#include <string>

namespace support {

class MemoryFile {
 public:
  // Throws std::runtime_error when no memory file can be made.
  explicit MemoryFile(const char* name);
  ~MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  // Replaces the content; false when it cannot be written.
  bool Hold(const void* data, std::size_t size) const;
  // The path that opens it, as a program path.
  const std::string& Path() const { return path_; }

 private:
  int fd_;
  bool named_ = false;  // a file of its own in /dev/shm, removed with the object
  mutable std::size_t held_ = 0;  // the file's size: Hold is its only writer
  std::string path_;
};

}  // namespace support

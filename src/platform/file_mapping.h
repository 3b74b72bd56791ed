// Read-only memory mappings of an open file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/files.h"

namespace platform {

// The granularity that a view's file offset must be a multiple of (the page size).
std::size_t AllocationGranularity();

struct MappedView {
  const void* address = nullptr;
  std::size_t length = 0;
};

// A read-only mapping of one file; it keeps a descriptor of its own, so it outlives the File.
class FileMapping {
 public:
  // Null when the file is not open or cannot be mapped.
  static std::unique_ptr<FileMapping> Create(const File& file);
  ~FileMapping();
  FileMapping(const FileMapping&) = delete;
  FileMapping& operator=(const FileMapping&) = delete;

  // A view of size bytes from offset (a multiple of AllocationGranularity()); an empty view
  // when the range reaches past the end of the file or the mapping fails.
  MappedView MapView(std::uint64_t offset, std::size_t size) const;
  static void UnmapView(const MappedView& view);

 private:
  FileMapping(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  int fd_;
  std::uint64_t size_;
};

}  // namespace platform

// File and path helpers over CP932 paths of the program's own (see platform::ToNativePath).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/files.h"

bool FileExists(const char* path);

// Reads the whole file into buffer, at most capacity bytes, or, when buffer is null, into a new
// array that the caller frees with delete[]. size gets the bytes read. Null when the file
// cannot be opened (or the new array cannot be made).
char* LoadFile(const char* path, char* buffer, std::size_t capacity, std::size_t* size);

// An existing file for reading; a file always created anew for writing.
std::optional<platform::File> OpenFileRead(const char* path);
std::optional<platform::File> CreateFileWrite(const char* path);

// method: 0 from the start, 1 from the position, 2 from the end. The new position or -1.
std::int64_t SetFilePointer64(platform::File& file, std::int64_t offset, int method);

// Splits path into drive, folder, name and extension and joins them again, each part replaced
// by its argument when that is not null; writes at most capacity bytes with the NUL into out.
char* RebuildPath(char* out, std::size_t capacity, const char* path, const char* drive, const char* dir,
                  const char* name, const char* ext);

// Whole files of known size as raw bytes: 1 on success, 0 when the file cannot be opened.
int ReadFileInto(const char* path, void* buffer, std::size_t size);
int WriteFileFrom(const char* path, const void* buffer, std::size_t size);

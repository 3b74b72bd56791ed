// Resource access: mounted containers (VQX archives and plain folders), their opened entries,
// whole-entry decompression, read-only mappings, and loading an entry whole into memory.
//
// Ownership: every operation that returns an object returns a new reference that the caller
// must Release; a null result carries no reference. An archive file holds a reference on the
// container that opened it; a compressed file and a mapping hold one on the archive file they
// wrap. Names are NUL-terminated Shift-JIS paths relative to the container, with "/" or "\"
// between folders.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "lib/combase.h"
#include "platform/file_mapping.h"
#include "platform/files.h"

struct IArchiveFile;
struct ICompressedFile;
struct IMappingFile;

// {6E2C81A0-35F4-4B1D-9A57-0C1E7F4A5B01} and its siblings: the system's own identifiers.
inline constexpr IID IID_IArchive = {0x6E2C81A0, 0x35F4, 0x4B1D, {0x9A, 0x57, 0x0C, 0x1E, 0x7F, 0x4A, 0x5B, 0x01}};
inline constexpr IID IID_IArchiveFile = {0x6E2C81A1, 0x35F4, 0x4B1D, {0x9A, 0x57, 0x0C, 0x1E, 0x7F, 0x4A, 0x5B, 0x02}};
inline constexpr IID IID_ICompressedFile = {0x6E2C81A2, 0x35F4, 0x4B1D, {0x9A, 0x57, 0x0C, 0x1E, 0x7F, 0x4A, 0x5B, 0x03}};
inline constexpr IID IID_IMappingFile = {0x6E2C81A3, 0x35F4, 0x4B1D, {0x9A, 0x57, 0x0C, 0x1E, 0x7F, 0x4A, 0x5B, 0x04}};

// One file entry of a listing.
struct FileInfo {
  char path[260];        // the entry's path inside the container, "/" between folders
  std::uint64_t size;    // stored size
  std::uint64_t offset;  // byte offset of the data from the start of the container
};

// A mounted container: a VQX archive of version 5 or 6, or a plain folder.
struct IArchive : IUnknown {
  // True when the name names an entry.
  virtual bool Exists(const char* name) = 0;
  // The entry positioned at its first byte, or null.
  virtual IArchiveFile* OpenFile(const char* name) = 0;
  // A read-only mapping over OpenFile of the name, or null.
  virtual IMappingFile* OpenMapping(const char* name) = 0;
  // The entry opened as a container of its own (a nested archive), or null.
  virtual IArchive* OpenArchive(const char* name) = 0;
  // One FileInfo per file entry, in index order, each folder's files where the folder stands.
  virtual std::vector<FileInfo> EnumFiles() = 0;
  // The same container with one more reference.
  virtual IArchive* Duplicate() = 0;
  // True when the entry is stored compressed.
  virtual bool IsCompressed(const char* name) = 0;
  // The whole entry with the right decompression, or null.
  virtual ICompressedFile* OpenCompressed(const char* name) = 0;
  virtual ~IArchive() = default;
};

// One opened entry, read through a file handle of its own. Positions and sizes are relative to
// the entry's first byte.
struct IArchiveFile : IUnknown {
  virtual std::uint64_t GetSize() = 0;
  // origin 0: from the start; 1: from the current position; 2: from the last byte. The new
  // position, or -1 (the position is then unchanged).
  virtual std::int64_t Seek(std::int64_t offset, int origin) = 0;
  // The current position, or -1.
  virtual std::int64_t Tell() = 0;
  // Reads at most up to the end of the entry; the number of bytes read.
  virtual std::uint64_t Read(void* buffer, std::uint64_t count) = 0;
  // A new archive file on the same entry at the same position, with a handle of its own, or null.
  virtual IArchiveFile* Duplicate() = 0;
  // The handle of the container file.
  virtual platform::File* GetHandle() = 0;
  // The position of the file pointer in the container file, or -1.
  virtual std::int64_t GetRawPosition() = 0;
  // A read-only mapping of the container file, or null.
  virtual std::unique_ptr<platform::FileMapping> CreateMapping() = 0;
  // A view of the container file from offset (absolute, a multiple of the allocation
  // granularity); empty when it fails.
  virtual platform::MappedView MapView(platform::FileMapping& mapping, std::uint64_t offset, std::uint32_t size) = 0;
  virtual void UnmapView(const platform::MappedView& view) = 0;
  virtual ~IArchiveFile() = default;
};

// An entry read whole with its decompression.
struct ICompressedFile : IUnknown {
  // Size after decompression.
  virtual std::uint64_t GetSize() = 0;
  // Size as stored (the wrapped file's size).
  virtual std::uint64_t GetStoredSize() = 0;
  // Decompresses the whole entry into destination (GetSize() bytes); the number of bytes
  // produced, 0 on failure.
  virtual std::uint64_t ReadAll(void* destination) = 0;
  virtual ~ICompressedFile() = default;
};

// A read-only memory mapping of an entry; one view exists at a time.
struct IMappingFile : IUnknown {
  virtual std::uint64_t GetSize() = 0;
  // The entry's byte at offset inside a read-only view of size bytes (0: to the end of the
  // entry), or null.
  virtual const void* MapView(std::uint64_t offset, std::uint32_t size) = 0;
  // A new mapping over a duplicate of the wrapped archive file, or null.
  virtual IMappingFile* Duplicate() = 0;
  virtual ~IMappingFile() = default;
};

// Mounting. Paths are Shift-JIS paths of the program's own (absolute or relative to the working
// folder), resolved like every program path.

// A VQX archive of version 5 or 6 by its version byte; another version reports the assertion
// "未対応のVQX形式" and gives null, as does a file that cannot be opened.
IArchive* OpenArchive(const char* path);
// A version-5 or version-6 archive with base 0, or null when its index does not load.
IArchive* CreateArchive5(const char* path);
IArchive* CreateArchive6(const char* path);
// A folder as a container ("/" is appended to the path unless it ends in "/" or "\"), or null
// when the folder does not exist.
IArchive* OpenDirArchive(const char* path);

// Whole-entry loading, with the entry's decompression.

// Reads the whole entry into buffer, or into a new byte array (delete[]) when buffer is null;
// the unpacked size goes to *size. Null when the entry is missing or its bytes did not all come
// out (a new array is then freed; *size is not written).
std::uint8_t* LoadFileToMemory(IArchive* archive, const char* name, void* buffer = nullptr,
                               std::uint32_t* size = nullptr);
// The same with one byte more: *size receives the number of bytes that decompression produced
// and a NUL follows them (a failed decompression gives an empty text). Null when the entry is
// missing.
char* LoadTextFile(IArchive* archive, const char* name, char* buffer = nullptr, std::uint32_t* size = nullptr);

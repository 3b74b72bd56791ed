// Files and folders. The game names files in CP932 with "\" or "/" and without regard to ASCII
// case; the resolvers turn such names into UTF-8 paths of this file system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A CP932 path of the program's own (absolute or relative to the working folder): "\" becomes
// "/", the text becomes UTF-8 and each existing component is matched without ASCII case (an
// exact match first). Components that do not exist are kept as given. "." alone (or "./") gives ".".
std::string ToNativePath(std::string_view cp932Path);

// A name that comes from game data or a script, resolved under baseFolder (UTF-8, "" for the
// working folder) like ToNativePath; absolute names, drive names and ".." components are
// refused, so the name itself never leaves the folder. Symbolic links inside the folder are
// followed, wherever they point: a player may move data to another disk and link it back.
std::optional<std::string> ResolveGamePath(const std::string& baseFolder, std::string_view cp932Name);

// A file handle with 64-bit positions; closed when destroyed.
class File {
 public:
  enum class Mode {
    Read,       // existing file, reading
    Write,      // always created anew, writing
    ReadWrite,  // existing file, reading and writing
  };
  enum class Origin { Begin, Current, End };

  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool Open(const std::string& nativePath, Mode mode);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  // Bytes read or written, -1 on an error.
  std::int64_t Read(void* buffer, std::int64_t size);
  // The same at offset, leaving the position where it is.
  std::int64_t ReadAt(std::int64_t offset, void* buffer, std::int64_t size) const;
  std::int64_t Write(const void* buffer, std::int64_t size);
  // The new position, or -1 (the position is then unchanged).
  std::int64_t Seek(std::int64_t offset, Origin origin);
  std::int64_t Tell() const;
  std::int64_t Size() const;
  // The descriptor, for a mapping of the file (-1 when closed).
  int NativeHandle() const { return fd_; }

 private:
  int fd_ = -1;
};

bool IsFile(const std::string& nativePath);
bool IsFolder(const std::string& nativePath);
// Creates the folder; true when it exists afterwards.
bool CreateFolder(const std::string& nativePath);
// Renames, never replacing an existing file; false when to exists or the rename fails.
bool RenameNoReplace(const std::string& from, const std::string& to);
bool RemoveFile(const std::string& nativePath);
// Every byte of the file, or nothing when it cannot be opened or read to its end.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& nativePath);
// Writes the bytes to a temporary file beside nativePath, flushed and closed with every step
// checked, then renamed over it: a failed or interrupted write leaves the old file whole.
bool WriteFileReplacing(const std::string& nativePath, const void* data, std::size_t size);

// The folder that holds the running program (UTF-8, no trailing "/").
std::string ProgramFolder();
bool SetWorkingFolder(const std::string& nativePath);

}  // namespace platform

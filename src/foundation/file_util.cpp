/*
 * Opens, loads and saves whole files and builds paths from parts. Paths to be opened pass through
 * OpenNative, which turns the program's CP932 text into a native path; a failed open comes back as
 * an empty optional, which the callers turn into false, null or 0. RebuildPath works on text alone
 * and touches no file: SplitPath gives it views into the caller's path, and it joins the chosen
 * parts in a string of its own before writing the result out.
 */
#include "foundation/file_util.h"

#include <new>
#include <string>
#include <string_view>

#include "platform/text.h"

namespace {

std::optional<platform::File> OpenNative(const char* path, platform::File::Mode mode) {
  platform::File file;
  if (!file.Open(platform::ToNativePath(path), mode)) return std::nullopt;
  return file;
}

}  // namespace

std::optional<platform::File> OpenFileRead(const char* path) { return OpenNative(path, platform::File::Mode::Read); }

std::optional<platform::File> CreateFileWrite(const char* path) { return OpenNative(path, platform::File::Mode::Write); }

// Tests by opening for reading, so a file that exists but cannot be opened counts as missing.
bool FileExists(const char* path) { return OpenFileRead(path).has_value(); }

char* LoadFile(const char* path, char* buffer, std::size_t capacity, std::size_t* size) {
  std::optional<platform::File> opened = OpenFileRead(path);
  if (!opened) return nullptr;
  platform::File& file = *opened;
  std::int64_t length = file.Size();
  if (length < 0) return nullptr;
  char* target = buffer;
  std::size_t want = static_cast<std::size_t>(length);
  if (!target) {
    // An empty file still gets a one-byte array, so that null keeps meaning failure. No NUL is
    // added after the data.
    target = new (std::nothrow) char[want == 0 ? 1 : want];
    if (!target) return nullptr;
  } else if (want > capacity) {
    // A longer file is cut without an error: 250 bytes into a capacity of 100 loads the first 100.
    want = capacity;
  }
  std::int64_t got = file.Read(target, static_cast<std::int64_t>(want));
  // A failed read gives size 0 but still returns target, so a new array remains the caller's to
  // free.
  if (size) *size = got < 0 ? 0 : static_cast<std::size_t>(got);
  return target;
}

std::int64_t SetFilePointer64(platform::File& file, std::int64_t offset, int method) {
  using Origin = platform::File::Origin;
  // Any method other than 0 and 1 counts from the end.
  Origin origin = method == 0 ? Origin::Begin : method == 1 ? Origin::Current : Origin::End;
  return file.Seek(offset, origin);
}

namespace {

// The views point into the text given to SplitPath and are valid only as long as it is.
struct PathParts {
  std::string_view drive, dir, name, ext;
};

// The split of _splitpath: "X:" drive, folder up to the last separator, name, extension from
// the last dot of the file part. Double-byte characters stay whole.
PathParts SplitPath(std::string_view path) {
  PathParts parts;
  if (path.size() >= 2 && path[1] == ':' && !platform::IsLeadByte(static_cast<unsigned char>(path[0]))) {
    parts.drive = path.substr(0, 2);
    path.remove_prefix(2);
  }
  std::size_t dirEnd = 0, dot = std::string_view::npos;
  for (std::size_t i = 0; i < path.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(path[i]);
    // A trail byte may be 0x5C, the code of the backslash; skipping the pair keeps the folder from
    // ending inside a character.
    if (platform::IsLeadByte(c) && i + 1 < path.size()) {
      ++i;
    } else if (c == '\\' || c == '/') {
      dirEnd = i + 1;
      // A dot seen before a separator belongs to a folder: "a.b\c" has the name "c" and no
      // extension.
      dot = std::string_view::npos;
    } else if (c == '.') {
      dot = i;
    }
  }
  parts.dir = path.substr(0, dirEnd);
  std::string_view file = path.substr(dirEnd);
  if (dot == std::string_view::npos) {
    parts.name = file;
  } else {
    // dot counts from the start of the path and file starts at dirEnd. For "\data\a.b.txt" dirEnd
    // is 6 and dot 9, so the name is the 3 bytes "a.b" and the extension ".txt".
    parts.name = file.substr(0, dot - dirEnd);
    parts.ext = file.substr(dot - dirEnd);
  }
  return parts;
}

bool EndsWithSeparator(std::string_view dir) {
  // A trail byte 0x5C is no separator: find where the last character starts.
  std::size_t lastStart = 0;
  for (std::size_t i = 0; i < dir.size();) {
    lastStart = i;
    i += (platform::IsLeadByte(static_cast<unsigned char>(dir[i])) && i + 1 < dir.size()) ? 2 : 1;
  }
  // A double-byte last character starts one byte earlier, so only a single-byte separator passes.
  return !dir.empty() && lastStart == dir.size() - 1 && (dir[lastStart] == '\\' || dir[lastStart] == '/');
}

}  // namespace

char* RebuildPath(char* out, std::size_t capacity, const char* path, const char* drive, const char* dir,
                  const char* name, const char* ext) {
  if (capacity == 0) return out;
  PathParts parts = SplitPath(path ? path : "");
  // Null keeps a part, while an empty string drops it. "C:\data\a.txt" with ext "bmp" becomes
  // "C:\data\a.bmp"; with ext "" it becomes "C:\data\a".
  std::string_view d = drive ? std::string_view(drive) : parts.drive;
  std::string_view f = dir ? std::string_view(dir) : parts.dir;
  std::string_view n = name ? std::string_view(name) : parts.name;
  std::string_view e = ext ? std::string_view(ext) : parts.ext;

  // The join of _makepath: a colon after a bare drive letter, a separator after a folder, a dot
  // before an extension, each only when missing.
  std::string joined;
  if (!d.empty()) {
    joined += d.substr(0, 1);
    joined += ':';
  }
  if (!f.empty()) {
    joined += f;
    if (!EndsWithSeparator(f)) joined += '\\';
  }
  joined += n;
  if (!e.empty()) {
    if (e[0] != '.') joined += '.';
    joined += e;
  }
  // joined is complete before out is written, so out may be the same buffer as path or one of the
  // parts.
  platform::CopyBounded(out, capacity, joined);
  return out;
}

int ReadFileInto(const char* path, void* buffer, std::size_t size) {
  std::optional<platform::File> file = OpenFileRead(path);
  if (!file) return 0;
  file->Read(buffer, static_cast<std::int64_t>(size));
  return 1;
}

int WriteFileFrom(const char* path, const void* buffer, std::size_t size) {
  std::optional<platform::File> file = CreateFileWrite(path);
  if (!file) return 0;
  file->Write(buffer, static_cast<std::int64_t>(size));
  return 1;
}

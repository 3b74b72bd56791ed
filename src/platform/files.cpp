#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <vector>

#include "platform/text.h"

namespace platform {

namespace {

// The parts of path between its separators, as views into it; a separator byte that trails a
// lead byte belongs to its character.
std::vector<std::string_view> SplitComponents(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size()) {
      unsigned char c = static_cast<unsigned char>(path[i]);
      if (IsLeadByte(c) && i + 1 < path.size()) {
        ++i;
        continue;
      }
      if (c != '\\' && c != '/') continue;
    }
    if (i > start) parts.push_back(path.substr(start, i - start));
    start = i + 1;
  }
  return parts;
}

// The entry of folder whose name equals name, exactly or else without ASCII case.
std::string MatchComponent(const std::string& folder, const std::string& name) {
  std::string exact = folder.empty() ? name : (folder == "/" ? "/" + name : folder + "/" + name);
  struct stat st;
  if (lstat(exact.c_str(), &st) == 0) return name;
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return name;
  std::string found = name;
  while (dirent* entry = readdir(dir)) {
    if (EqualsNoCaseUtf8(entry->d_name, name)) {
      found = entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

// The parts joined under folder ("." dropped), each matched in its folder when match is set.
std::string JoinParts(std::string folder, const std::vector<std::string>& utf8Parts, bool match) {
  for (const std::string& part : utf8Parts) {
    if (part == ".") continue;
    std::string name = match ? MatchComponent(folder, part) : part;
    if (folder.empty()) folder = name;
    else if (folder == "/") folder += name;
    else folder += "/" + name;
  }
  return folder;
}

// A path that exists as written matches exactly at every component: one look instead of one per
// component.
std::string JoinResolved(const std::string& folder, const std::vector<std::string>& utf8Parts) {
  std::string exact = JoinParts(folder, utf8Parts, false);
  struct stat st;
  if (!exact.empty() && lstat(exact.c_str(), &st) == 0) return exact;
  return JoinParts(folder, utf8Parts, true);
}

bool HasDrive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' && static_cast<unsigned char>(path[0]) < 0x80;
}

}  // namespace

std::string ToNativePath(std::string_view cp932Path) {
  bool absolute = !cp932Path.empty() && (cp932Path[0] == '/' || cp932Path[0] == '\\');
  std::vector<std::string> parts;
  for (std::string_view part : SplitComponents(cp932Path)) parts.push_back(Cp932ToUtf8(part));
  std::string native = JoinResolved(absolute ? "/" : "", parts);
  // "." and "./" name the working folder, not the empty path that no call can open.
  if (native.empty() && !parts.empty()) return ".";
  return native;
}

std::optional<std::string> ResolveGamePath(const std::string& baseFolder, std::string_view cp932Name) {
  if (cp932Name.empty() || cp932Name[0] == '/' || cp932Name[0] == '\\' || HasDrive(cp932Name)) return std::nullopt;
  std::vector<std::string> parts;
  for (std::string_view part : SplitComponents(cp932Name)) {
    if (part == "..") return std::nullopt;
    // A lead byte without a valid trail byte takes the next byte along, which may be a "/";
    // converted, it would split the part and could smuggle a ".." past the check above.
    std::string utf8 = Cp932ToUtf8(part);
    if (utf8.find('/') != std::string::npos) return std::nullopt;
    parts.push_back(std::move(utf8));
  }
  if (parts.empty()) return std::nullopt;
  return JoinResolved(baseFolder, parts);
}

File::~File() { Close(); }

File::File(File&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

bool File::Open(const std::string& nativePath, Mode mode) {
  Close();
  int flags = O_CLOEXEC;
  switch (mode) {
    case Mode::Read: flags |= O_RDONLY; break;
    case Mode::Write: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
    case Mode::ReadWrite: flags |= O_RDWR; break;
  }
  int fd = ::open(nativePath.c_str(), flags, 0644);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {  // a folder is never a file
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

void File::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

namespace {

// Reads until size bytes came or the file ended, going on after short and interrupted reads;
// readSome(done) reads the bytes from done on.
template <typename ReadSome>
std::int64_t ReadFully(std::int64_t size, ReadSome readSome) {
  std::int64_t done = 0;
  while (done < size) {
    ssize_t n = readSome(done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return done > 0 ? done : -1;
    if (n == 0) break;
    done += n;
  }
  return done;
}

}  // namespace

std::int64_t File::Read(void* buffer, std::int64_t size) {
  if (fd_ < 0 || size < 0) return -1;
  return ReadFully(size, [&](std::int64_t done) {
    return ::read(fd_, static_cast<char*>(buffer) + done, static_cast<std::size_t>(size - done));
  });
}

std::int64_t File::ReadAt(std::int64_t offset, void* buffer, std::int64_t size) const {
  if (fd_ < 0 || offset < 0 || size < 0) return -1;
  return ReadFully(size, [&](std::int64_t done) {
    return ::pread(fd_, static_cast<char*>(buffer) + done, static_cast<std::size_t>(size - done),
                   static_cast<off_t>(offset + done));
  });
}

std::int64_t File::Write(const void* buffer, std::int64_t size) {
  if (fd_ < 0 || size < 0) return -1;
  std::int64_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd_, static_cast<const char*>(buffer) + done, static_cast<std::size_t>(size - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return -1;
    done += n;
  }
  return done;
}

std::int64_t File::Seek(std::int64_t offset, Origin origin) {
  if (fd_ < 0) return -1;
  int whence = origin == Origin::Begin ? SEEK_SET : origin == Origin::Current ? SEEK_CUR : SEEK_END;
  off_t r = ::lseek(fd_, static_cast<off_t>(offset), whence);
  return r < 0 ? -1 : static_cast<std::int64_t>(r);
}

std::int64_t File::Tell() const {
  if (fd_ < 0) return -1;
  return static_cast<std::int64_t>(::lseek(fd_, 0, SEEK_CUR));
}

std::int64_t File::Size() const {
  struct stat st;
  if (fd_ < 0 || fstat(fd_, &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

bool IsFile(const std::string& nativePath) {
  struct stat st;
  return stat(nativePath.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsFolder(const std::string& nativePath) {
  struct stat st;
  return stat(nativePath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateFolder(const std::string& nativePath) {
  if (::mkdir(nativePath.c_str(), 0755) == 0) return true;
  return errno == EEXIST && IsFolder(nativePath);
}

bool RenameNoReplace(const std::string& from, const std::string& to) {
  // link() fails when the target exists, so no file is ever replaced.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

bool RemoveFile(const std::string& nativePath) { return ::unlink(nativePath.c_str()) == 0; }

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& nativePath) {
  File file;
  if (!file.Open(nativePath, File::Mode::Read)) return std::nullopt;
  std::int64_t size = file.Size();
  if (size < 0) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (file.Read(bytes.data(), size) != size) return std::nullopt;
  return bytes;
}

bool WriteFileReplacing(const std::string& nativePath, const void* data, std::size_t size) {
  std::string temp = nativePath + ".XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  const char* bytes = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  bool ok = done == size && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  // mkstemp makes the file private; give it the usual permissions of a new file.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ok = ok && ::chmod(temp.c_str(), 0666 & ~mask) == 0;
  ok = ok && ::rename(temp.c_str(), nativePath.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

std::string ProgramFolder() {
  char buffer[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return ".";
  std::string path(buffer, static_cast<std::size_t>(n));
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

bool SetWorkingFolder(const std::string& nativePath) { return ::chdir(nativePath.c_str()) == 0; }

}  // namespace platform

/*
 * Collects files and folders in a tree of nodes and lays the tree out as one archive image, in
 * memory or in a file. The Add calls only build the tree. Write then flattens it, appends blank
 * room for the index, appends each file's data, and puts the index over the blank room last,
 * because sectors and sizes are known only by then. A Sink hides whether the bytes go to a string
 * or to a temporary file that Commit renames over the output. Native files are opened during
 * Write, so they must still be there at that point.
 */
#include "support/vqx_writer.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "archive/vqx_format.h"
#include "platform/text.h"
#include "support/lzss_encoder.h"

namespace support {

namespace {

// Empty parts are dropped: "/a//b/" gives "a" and "b". The parts are views into path, which must
// outlive them. Searching for the byte "/" is sound in Shift-JIS, where trail bytes start at 0x40.
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    // Without a further slash the last part runs to the end, and start becomes size() + 1, which
    // ends the loop.
    if (slash == std::string_view::npos) slash = path.size();
    if (slash > start) parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

// Reads errno, so call it straight after the failed system call, before anything else can change
// the value.
std::string SystemError(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

// A descriptor closed when it goes out of scope.
struct Descriptor {
  // -1 means that nothing is open; an owner that closes the descriptor itself must set it back to
  // -1 first.
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::string ZlibCompress(std::string_view bytes) {
  // compressBound gives the largest size the stream can take, so the buffer cannot run short.
  // compress2 then sets size to the real length, and the resize below cuts the string to it.
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION) != Z_OK)
    throw std::runtime_error("zlib compression failed");
  out.resize(size);
  return out;
}

// Where the archive goes: appended in order, the index written over its reserved room at the end.
class VqxWriter::Sink {
 public:
  virtual ~Sink() = default;
  void Append(const void* data, std::size_t size) {
    // The position moves only after DoAppend returns, so a write that throws is not counted.
    // WriteAt leaves the position alone.
    if (size) DoAppend(data, size);
    position_ += size;
  }
  virtual void WriteAt(std::uint64_t offset, const void* data, std::size_t size) = 0;
  std::uint64_t Position() const { return position_; }

 protected:
  virtual void DoAppend(const void* data, std::size_t size) = 0;

 private:
  std::uint64_t position_ = 0;
};

class VqxWriter::StringSink : public Sink {
 public:
  std::string image;
  // Only overwrites: the range must already have been appended, as Write does with the room for
  // the index.
  void WriteAt(std::uint64_t offset, const void* data, std::size_t size) override {
    std::memcpy(image.data() + offset, data, size);
  }

 protected:
  void DoAppend(const void* data, std::size_t size) override { image.append(static_cast<const char*>(data), size); }
};

namespace {

// The temporary file being written, for RemovePartialArchive from a signal handler.
char g_partialArchive[4096];

}  // namespace

void RemovePartialArchive() noexcept {
  // An empty name means that no file is under way. unlink is one of the calls allowed in a signal
  // handler.
  if (g_partialArchive[0]) ::unlink(g_partialArchive);
}

// A temporary file beside the output; errors name the output, which is what the caller knows.
class VqxWriter::FileSink : public Sink {
 public:
  explicit FileSink(const std::string& output) : output_(output), temp_(output + ".XXXXXX") {
    // Signals wait until the name is recorded, so that a handler never misses the file.
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    file_.fd = ::mkstemp(temp_.data());
    // Keeps mkstemp's errno, which the calls before the check could change; it is put back for the
    // message.
    const int error = errno;
    // The name is recorded only if it fits together with its NUL, so at most 4095 bytes.
    if (file_.fd >= 0 && temp_.size() < sizeof g_partialArchive)
      std::memcpy(g_partialArchive, temp_.c_str(), temp_.size() + 1);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    if (file_.fd < 0) throw std::runtime_error(SystemError("cannot write", output_));
    // mkstemp makes the file private; an archive gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(file_.fd, 0666 & ~mask);
  }
  ~FileSink() override {
    // Clears the recorded name, so that a later signal does not act on a file this object no
    // longer owns. After a Commit the temporary name is gone, hence the test before unlink.
    g_partialArchive[0] = '\0';
    if (!committed_) ::unlink(temp_.c_str());
  }

  void WriteAt(std::uint64_t offset, const void* data, std::size_t size) override {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
      // pwrite may take fewer bytes than asked, so pointer, size and offset all advance by what it
      // took. It does not move the position that write appends at.
      ssize_t n = ::pwrite(file_.fd, bytes, size, static_cast<off_t>(offset));
      if (n < 0 && errno == EINTR) continue;
      // Zero also counts as a failure; otherwise the loop could spin without progress.
      if (n <= 0) throw std::runtime_error(SystemError("cannot write", output_));
      bytes += n;
      size -= static_cast<std::size_t>(n);
      offset += static_cast<std::uint64_t>(n);
    }
  }

  // Closes the file and puts it in place of the output.
  void Commit() {
    const int fd = file_.fd;
    // Given up before close, so that the Descriptor does not close the same number again, even
    // when close fails and this throws.
    file_.fd = -1;
    // Some file systems report a failed write only at close, so this is checked before the old
    // output is replaced.
    if (::close(fd) != 0) throw std::runtime_error(SystemError("cannot write", output_));
    // The temporary file lies in the output's own folder, so rename replaces the output in one
    // step, without a copy between file systems.
    if (::rename(temp_.c_str(), output_.c_str()) != 0) throw std::runtime_error(SystemError("cannot replace", output_));
    committed_ = true;
  }

 protected:
  void DoAppend(const void* data, std::size_t size) override {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
      // As in WriteAt, a short write goes on with the rest, and an interrupted one is tried again.
      ssize_t n = ::write(file_.fd, bytes, size);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw std::runtime_error(SystemError("cannot write", output_));
      bytes += n;
      size -= static_cast<std::size_t>(n);
    }
  }

 private:
  std::string output_;
  std::string temp_;
  Descriptor file_;
  bool committed_ = false;
};

// The root is a folder without a name. It becomes entry 0 of the archive, and the Add calls hang
// their nodes below it.
VqxWriter::VqxWriter(int version, std::uint8_t flags) : version_(version), flags_(flags) {
  if (version != 5 && version != 6) throw std::invalid_argument("VQX version must be 5 or 6");
  root_.folder = true;
}

// Walks down from the root and makes each missing folder. A file of the same name does not match,
// so a file and a folder may share a name. The returned reference points into a vector: adding a
// sibling may move the node, so use it before the next Add.
VqxWriter::Node& VqxWriter::FolderAt(std::vector<std::string_view> components) {
  Node* folder = &root_;
  for (std::string_view name : components) {
    Node* next = nullptr;
    for (Node& child : folder->children)
      if (child.folder && child.name == name) next = &child;
    if (!next) {
      next = &folder->children.emplace_back();
      next->name = name;
      next->folder = true;
    }
    folder = next;
  }
  return *folder;
}

// Does not look for an existing entry, so adding the same path twice gives two files. Only the
// folders on the way are reused.
VqxWriter::Node& VqxWriter::NewLeaf(std::string_view path) {
  std::vector<std::string_view> parts = SplitPath(path);
  if (parts.empty()) throw std::invalid_argument("empty VQX entry path");
  std::string_view leaf = parts.back();
  parts.pop_back();
  Node& folder = FolderAt(parts);
  Node& node = folder.children.emplace_back();
  node.name = leaf;
  return node;
}

void VqxWriter::AddFile(std::string_view path, std::string_view bytes, bool compress) {
  if (compress && bytes.size() > UINT32_MAX) throw std::invalid_argument("VQX entry over 4 GiB unpacked");
  Node& leaf = NewLeaf(path);
  // An unpacked size of 0 marks an entry as stored plain, so an empty file could not be told from
  // a stored one and is not compressed.
  if (!compress || bytes.empty()) {
    leaf.stored = bytes;
    return;
  }
  leaf.stored = Compress(bytes);
  leaf.unpackedSize = static_cast<std::uint32_t>(bytes.size());
}

std::string VqxWriter::Compress(std::string_view bytes) const {
  // LZSS needs both version 6 and its flag; version 5 uses zlib even when the flag is set.
  return (version_ == 6 && (flags_ & kVqxFlagLzss)) ? EncodeLzss(bytes) : ZlibCompress(bytes);
}

// Records only the path. A missing or unreadable file shows up as an exception from Build or
// WriteTo, not here.
void VqxWriter::AddNativeFile(std::string_view path, const std::string& nativePath, bool compress) {
  Node& leaf = NewLeaf(path);
  leaf.nativePath = nativePath;
  leaf.compressNative = compress;
}

// Nothing is checked or compressed, so the unpacked size may disagree with the bytes.
void VqxWriter::AddRawFile(std::string_view path, std::string_view stored, std::uint32_t unpackedSize) {
  Node& leaf = NewLeaf(path);
  leaf.stored = stored;
  leaf.unpackedSize = unpackedSize;
}

void VqxWriter::AddFolder(std::string_view path) { FolderAt(SplitPath(path)); }

std::uint64_t VqxWriter::WriteData(const Node& node, Sink& sink, std::vector<char>& chunk,
                                   std::uint32_t& unpackedSize) const {
  // Zero for a native file, and it stays so unless the file is compressed below, which marks the
  // entry as stored plain.
  unpackedSize = node.unpackedSize;
  if (node.nativePath.empty()) {
    sink.Append(node.stored.data(), node.stored.size());
    return node.stored.size();
  }
  // O_NONBLOCK: a file replaced by a FIFO since the folder was walked must not hang the pack.
  Descriptor in{::open(node.nativePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  if (in.fd < 0) throw std::runtime_error(SystemError("cannot read", node.nativePath));
  std::string bytes;
  std::uint64_t copied = 0;
  for (;;) {
    ssize_t n = ::read(in.fd, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw std::runtime_error(SystemError("cannot read", node.nativePath));
    if (n == 0) break;
    // A stored file goes straight through; a compressed one is gathered whole first.
    if (node.compressNative) bytes.append(chunk.data(), static_cast<std::size_t>(n));
    else sink.Append(chunk.data(), static_cast<std::size_t>(n));
    copied += static_cast<std::uint64_t>(n);
  }
  // A stored file has already gone to the sink in the loop. An empty one has nothing to compress
  // and keeps the unpacked size 0.
  if (!node.compressNative || bytes.empty()) return copied;
  if (bytes.size() > UINT32_MAX) throw std::invalid_argument("VQX entry over 4 GiB unpacked: " + node.nativePath);
  const std::string stored = Compress(bytes);
  unpackedSize = static_cast<std::uint32_t>(bytes.size());
  sink.Append(stored.data(), stored.size());
  return stored.size();
}

void VqxWriter::Write(Sink& sink) const {
  // Breadth first, so that each folder's children are consecutive entries.
  std::vector<const Node*> order{&root_};
  std::vector<std::string> paths(1);  // for messages: "/"-separated, UTF-8
  std::vector<std::uint32_t> firstChild(1);
  // The list grows while it is walked, so it is indexed anew each time. For a root holding folder
  // A (with file x) and file b, the order is root, A, b, x; firstChild is 1 for the root and 3 for
  // A. An empty folder gets the next free index, with a child count of 0.
  for (std::size_t i = 0; i < order.size(); ++i) {
    firstChild[i] = static_cast<std::uint32_t>(order.size());
    for (const Node& child : order[i]->children) {
      order.push_back(&child);
      // Native files are named by their own path; other entries get a path built from their
      // parent's.
      paths.push_back(child.nativePath.empty() ? paths[i] + (paths[i].empty() ? "" : "/") + platform::Cp932ToUtf8(child.name)
                                               : child.nativePath);
      firstChild.push_back(0);
    }
  }
  // The header holds the count in 16 bits. The root is counted too, which leaves 65534 for files
  // and folders.
  if (order.size() > 0xFFFF) throw std::invalid_argument("too many VQX entries: " + std::to_string(order.size()));
  const std::size_t count = order.size();

  std::string names;
  std::vector<std::uint32_t> nameOffsets(count);
  if (version_ == 6) {
    for (std::size_t i = 0; i < count; ++i) {
      // Names lie end to end, each closed by a NUL. The root's empty name takes one byte, so names
      // "A" and "bc" start at 1 and 3.
      nameOffsets[i] = static_cast<std::uint32_t>(names.size());
      names += order[i]->name;
      names += '\0';
    }
  } else {
    // Starts at 1 because the root has no name to check.
    for (std::size_t i = 1; i < count; ++i) {
      const Node& node = *order[i];
      if (node.name.size() > kVqxName5Size) throw std::invalid_argument("VQX 5 name over 20 bytes: " + paths[i]);
      // The folder flag is bit 7 of the first byte, so a folder name cannot begin with one.
      if (node.folder && !node.name.empty() && (node.name[0] & kVqxFolderFlag5))
        throw std::invalid_argument("VQX 5 folder name begins with a byte over 0x7F: " + paths[i]);
    }
  }
  // Version 5 keeps each name inside its entry; version 6 has the name table behind the entries,
  // so its size counts as well.
  const std::size_t indexSize = version_ == 5 ? kVqxHeader5Size + count * kVqxEntry5Size
                                              : kVqxHeader6Size + count * kVqxEntry6Size + names.size();

  // File data from the first whole sector behind the index, each file in sectors of its own.
  static const char kZeros[kVqxSectorSize] = {};
  auto padToSector = [&] {
    const std::uint64_t tail = sink.Position() % kVqxSectorSize;
    if (tail) sink.Append(kZeros, kVqxSectorSize - tail);
  };
  // Reserves the index room in pieces of at most one sector, because kZeros is no longer than
  // that.
  for (std::uint64_t left = indexSize; left > 0; left -= std::min<std::uint64_t>(left, kVqxSectorSize))
    sink.Append(kZeros, static_cast<std::size_t>(std::min<std::uint64_t>(left, kVqxSectorSize)));
  padToSector();
  std::vector<std::uint32_t> sectors(count);
  std::vector<std::uint32_t> storedSizes(count);
  std::vector<std::uint32_t> unpackedSizes(count);
  std::vector<char> chunk(std::size_t{1} << 20);  // the pieces that native files are read in
  for (std::size_t i = 0; i < count; ++i) {
    if (order[i]->folder) continue;
    // Exact, because padding has run after the index and after each file. An empty file adds no
    // bytes, so the next file gets the same sector number.
    const std::uint64_t sector = sink.Position() / kVqxSectorSize;
    if (sector > UINT32_MAX) throw std::invalid_argument("VQX entry beyond 32-bit sectors: " + paths[i]);
    const std::uint64_t stored = WriteData(*order[i], sink, chunk, unpackedSizes[i]);
    if (stored > UINT32_MAX) throw std::invalid_argument("VQX entry beyond 32-bit sizes: " + paths[i]);
    sectors[i] = static_cast<std::uint32_t>(sector);
    storedSizes[i] = static_cast<std::uint32_t>(stored);
    padToSector();
  }

  std::vector<std::uint8_t> index(indexSize);
  std::uint8_t* bytes = index.data();
  // A folder uses the same three fields in another way: the index of its first child, 0, and the
  // number of its children.
  auto fields = [&](std::size_t i, std::uint32_t& sector, std::uint32_t& stored, std::uint32_t& unpacked) {
    const Node& node = *order[i];
    sector = node.folder ? firstChild[i] : sectors[i];
    stored = node.folder ? 0 : storedSizes[i];
    unpacked = node.folder ? static_cast<std::uint32_t>(node.children.size()) : unpackedSizes[i];
  };
  if (version_ == 5) {
    WriteVqxHeader5({flags_, 5, static_cast<std::uint16_t>(count)}, bytes);
    for (std::size_t i = 0; i < count; ++i) {
      const Node& node = *order[i];
      VqxEntry5 entry;
      // Blanks first, then the name over them, then the flag in its first byte: a folder "A"
      // begins with 0xC1 instead of 0x41. The length check above keeps the copy inside the field.
      std::memset(entry.name, ' ', sizeof entry.name);
      std::memcpy(entry.name, node.name.data(), node.name.size());
      if (node.folder) entry.name[0] |= kVqxFolderFlag5;
      fields(i, entry.sector, entry.storedSize, entry.unpackedSize);
      WriteVqxEntry5(entry, bytes + kVqxHeader5Size + i * kVqxEntry5Size);
    }
    // Runs over the finished entries and leaves the header plain. Using the unscrambling step to
    // scramble relies on it being its own inverse.
    if (flags_ & kVqxFlagScrambled) UnscrambleEntries5(bytes + kVqxHeader5Size, count * kVqxEntry5Size);
  } else {
    WriteVqxHeader6({flags_, 6, static_cast<std::uint16_t>(count), static_cast<std::uint32_t>(names.size())}, bytes);
    for (std::size_t i = 0; i < count; ++i) {
      VqxEntry6 entry;
      // The name offset and the folder flag share one field.
      entry.nameOffset = nameOffsets[i] | (order[i]->folder ? kVqxFolderFlag6 : 0);
      fields(i, entry.sector, entry.storedSize, entry.unpackedSize);
      WriteVqxEntry6(entry, bytes + kVqxHeader6Size + i * kVqxEntry6Size);
    }
    std::uint8_t* nameTable = bytes + kVqxHeader6Size + count * kVqxEntry6Size;
    std::memcpy(nameTable, names.data(), names.size());
    if (flags_ & kVqxFlagScrambled) {
      // Entries and names are scrambled as two separate ranges, each from its own start; the
      // header with the name table's size stays plain.
      UnscrambleEntries6(bytes + kVqxHeader6Size, count * kVqxEntry6Size);
      UnscrambleNames6(nameTable, names.size());
    }
  }
  // Must come last: it fills the room reserved at the start, with values gathered while the data
  // was written.
  sink.WriteAt(0, index.data(), index.size());
}

std::string VqxWriter::Build() const {
  StringSink sink;
  Write(sink);
  return std::move(sink.image);
}

void VqxWriter::WriteTo(const std::string& nativePath) const {
  // If Write or Commit throws, the sink's destructor removes the temporary file and the old output
  // stays.
  FileSink sink(nativePath);
  Write(sink);
  sink.Commit();
}

}  // namespace support

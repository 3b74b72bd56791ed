// Builds VQX archives of version 5 or 6, plain or scrambled, with stored, zlib or LZSS entries,
// folders and nested archives. The packer in tools/ and the tests share it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace support {

class VqxWriter {
 public:
  // flags: kVqxFlagScrambled, and for version 6 kVqxFlagLzss (compressed files use LZSS).
  explicit VqxWriter(int version, std::uint8_t flags = 0);

  int Version() const { return version_; }

  // Adds a file at a "/"-separated path of Shift-JIS names, making its folders as needed.
  // compress: zlib, or LZSS in a version-6 archive with the LZSS flag; an empty file is stored.
  void AddFile(std::string_view path, std::string_view bytes, bool compress = false);
  // Adds a file whose stored bytes and unpacked size are given as they stand (0: stored plain).
  void AddRawFile(std::string_view path, std::string_view stored, std::uint32_t unpackedSize);
  // Adds a file of this file system, read only when the archive is written: a stored file is
  // copied in pieces, a compressed one is held alone while it is compressed.
  void AddNativeFile(std::string_view path, const std::string& nativePath, bool compress);
  void AddFolder(std::string_view path);
  // Adds a nested archive as a stored file entry.
  void AddArchive(std::string_view path, const VqxWriter& nested) { AddFile(path, nested.Build()); }

  // The archive image. Throws std::invalid_argument for what the format cannot hold (a
  // version-5 name over 20 bytes or folder name that begins with a byte over 0x7F, more than
  // 65535 entries, sizes or sectors beyond 32 bits) and std::runtime_error for a native file
  // that cannot be read; each message names the file (in UTF-8) and the reason.
  std::string Build() const;
  // The archive written to a temporary file beside nativePath, which replaces nativePath only
  // once every byte is written and the file closed: on any failure (a full disk, a file-size
  // limit, a file that cannot be read) the temporary file is removed and nativePath is left as
  // it was. Throws as Build() does, and std::runtime_error when the output cannot be written.
  void WriteTo(const std::string& nativePath) const;

 private:
  struct Node {
    std::string name;
    bool folder = false;
    std::string stored;
    std::uint32_t unpackedSize = 0;
    std::string nativePath;  // a native file's path, read when the archive is written
    bool compressNative = false;
    std::vector<Node> children;
  };
  class Sink;
  class StringSink;
  class FileSink;

  Node& FolderAt(std::vector<std::string_view> components);
  Node& NewLeaf(std::string_view path);
  void Write(Sink& sink) const;
  // The bytes that the file's entry stores, written to the sink; returns their count. A native
  // file is read in pieces of the chunk's size.
  std::uint64_t WriteData(const Node& node, Sink& sink, std::vector<char>& chunk, std::uint32_t& unpackedSize) const;
  std::string Compress(std::string_view bytes) const;

  int version_;
  std::uint8_t flags_;
  Node root_;
};

// Removes the temporary file of a WriteTo that is under way; safe in a signal handler, so that a
// packer stopped by a signal leaves nothing behind.
void RemovePartialArchive() noexcept;

// zlib's stream of bytes at the best compression.
std::string ZlibCompress(std::string_view bytes);

}  // namespace support

// Builds VQX archive images of version 5 or 6, plain or scrambled, with stored, zlib or LZSS
// entries, folders and nested archives. The packer in tools/ and the tests share it.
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

  // Adds a file at a "/"-separated path of Shift-JIS names, making its folders as needed.
  // compress: zlib, or LZSS in a version-6 archive with the LZSS flag; an empty file is stored.
  void AddFile(std::string_view path, std::string_view bytes, bool compress = false);
  // Adds a file whose stored bytes and unpacked size are given as they stand (0: stored plain).
  void AddRawFile(std::string_view path, std::string_view stored, std::uint32_t unpackedSize);
  void AddFolder(std::string_view path);
  // Adds a nested archive as a stored file entry.
  void AddArchive(std::string_view path, const VqxWriter& nested) { AddFile(path, nested.Build()); }

  // The archive image; throws std::invalid_argument for what the format cannot hold (a
  // version-5 name over 20 bytes or folder name that begins with a byte over 0x7F, more than
  // 65535 entries, sizes or sectors beyond 32 bits).
  std::string Build() const;
  // Build() written to a file (native path).
  void WriteTo(const std::string& nativePath) const;

 private:
  struct Node {
    std::string name;
    bool folder = false;
    std::string stored;
    std::uint32_t unpackedSize = 0;
    std::vector<Node> children;
  };

  Node& FolderAt(std::vector<std::string_view> components);
  Node& NewLeaf(std::string_view path);

  int version_;
  std::uint8_t flags_;
  Node root_;
};

// zlib's stream of bytes at the best compression.
std::string ZlibCompress(std::string_view bytes);

}  // namespace support

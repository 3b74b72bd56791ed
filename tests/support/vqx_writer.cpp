#include "support/vqx_writer.h"

#include <zlib.h>

#include <cstring>
#include <fstream>

#include "archive/vqx_format.h"
#include "support/lzss_encoder.h"

namespace support {

namespace {

std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    if (slash > start) parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

}  // namespace

std::string ZlibCompress(std::string_view bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION) != Z_OK)
    throw std::runtime_error("zlib compression failed");
  out.resize(size);
  return out;
}

VqxWriter::VqxWriter(int version, std::uint8_t flags) : version_(version), flags_(flags) {
  if (version != 5 && version != 6) throw std::invalid_argument("VQX version must be 5 or 6");
  root_.folder = true;
}

VqxWriter::Node& VqxWriter::FolderAt(std::vector<std::string_view> components) {
  Node* folder = &root_;
  for (std::string_view name : components) {
    Node* next = nullptr;
    for (Node& child : folder->children)
      if (child.folder && child.name == name) next = &child;
    if (!next) {
      folder->children.push_back(Node{std::string(name), true, {}, 0, {}});
      next = &folder->children.back();
    }
    folder = next;
  }
  return *folder;
}

VqxWriter::Node& VqxWriter::NewLeaf(std::string_view path) {
  std::vector<std::string_view> parts = SplitPath(path);
  if (parts.empty()) throw std::invalid_argument("empty VQX entry path");
  std::string_view leaf = parts.back();
  parts.pop_back();
  Node& folder = FolderAt(parts);
  folder.children.push_back(Node{std::string(leaf), false, {}, 0, {}});
  return folder.children.back();
}

void VqxWriter::AddFile(std::string_view path, std::string_view bytes, bool compress) {
  if (compress && bytes.size() > UINT32_MAX) throw std::invalid_argument("VQX entry over 4 GiB unpacked");
  Node& leaf = NewLeaf(path);
  if (!compress || bytes.empty()) {
    leaf.stored = bytes;
    return;
  }
  leaf.stored = (version_ == 6 && (flags_ & kVqxFlagLzss)) ? EncodeLzss(bytes) : ZlibCompress(bytes);
  leaf.unpackedSize = static_cast<std::uint32_t>(bytes.size());
}

void VqxWriter::AddRawFile(std::string_view path, std::string_view stored, std::uint32_t unpackedSize) {
  Node& leaf = NewLeaf(path);
  leaf.stored = stored;
  leaf.unpackedSize = unpackedSize;
}

void VqxWriter::AddFolder(std::string_view path) { FolderAt(SplitPath(path)); }

std::string VqxWriter::Build() const {
  // Breadth first, so that each folder's children are consecutive entries.
  std::vector<const Node*> order{&root_};
  std::vector<std::uint32_t> firstChild(1);
  for (std::size_t i = 0; i < order.size(); ++i) {
    firstChild[i] = static_cast<std::uint32_t>(order.size());
    for (const Node& child : order[i]->children) {
      order.push_back(&child);
      firstChild.push_back(0);
    }
  }
  if (order.size() > 0xFFFF) throw std::invalid_argument("too many VQX entries");
  const std::size_t count = order.size();

  std::string names;
  std::vector<std::uint32_t> nameOffsets(count);
  if (version_ == 6) {
    for (std::size_t i = 0; i < count; ++i) {
      nameOffsets[i] = static_cast<std::uint32_t>(names.size());
      names += order[i]->name;
      names += '\0';
    }
  }
  std::size_t indexSize = version_ == 5 ? kVqxHeader5Size + count * kVqxEntry5Size
                                        : kVqxHeader6Size + count * kVqxEntry6Size + names.size();

  // File data from the first whole sector behind the index, each file in sectors of its own.
  std::vector<std::uint32_t> sectors(count);
  std::uint64_t nextSector = (indexSize + kVqxSectorSize - 1) / kVqxSectorSize;
  for (std::size_t i = 0; i < count; ++i) {
    if (order[i]->folder) continue;
    if (order[i]->stored.size() > UINT32_MAX || nextSector > UINT32_MAX)
      throw std::invalid_argument("VQX entry beyond 32-bit sizes or sectors: " + order[i]->name);
    sectors[i] = static_cast<std::uint32_t>(nextSector);
    nextSector += (order[i]->stored.size() + kVqxSectorSize - 1) / kVqxSectorSize;
  }

  std::string image(nextSector * kVqxSectorSize, '\0');
  auto* bytes = reinterpret_cast<std::uint8_t*>(image.data());
  auto fields = [&](std::size_t i, std::uint32_t& sector, std::uint32_t& stored, std::uint32_t& unpacked) {
    const Node& node = *order[i];
    sector = node.folder ? firstChild[i] : sectors[i];
    stored = node.folder ? 0 : static_cast<std::uint32_t>(node.stored.size());
    unpacked = node.folder ? static_cast<std::uint32_t>(node.children.size()) : node.unpackedSize;
  };

  if (version_ == 5) {
    WriteVqxHeader5({flags_, 5, static_cast<std::uint16_t>(count)}, bytes);
    for (std::size_t i = 0; i < count; ++i) {
      const Node& node = *order[i];
      if (node.name.size() > kVqxName5Size) throw std::invalid_argument("VQX 5 name over 20 bytes: " + node.name);
      // The folder flag is bit 7 of the first byte, so a folder name cannot begin with one.
      if (node.folder && i != 0 && !node.name.empty() && (node.name[0] & kVqxFolderFlag5))
        throw std::invalid_argument("VQX 5 folder name begins with a byte over 0x7F: " + node.name);
      VqxEntry5 entry;
      std::memset(entry.name, ' ', sizeof entry.name);
      std::memcpy(entry.name, node.name.data(), node.name.size());
      if (node.folder) entry.name[0] |= kVqxFolderFlag5;
      fields(i, entry.sector, entry.storedSize, entry.unpackedSize);
      WriteVqxEntry5(entry, bytes + kVqxHeader5Size + i * kVqxEntry5Size);
    }
    if (flags_ & kVqxFlagScrambled) UnscrambleEntries5(bytes + kVqxHeader5Size, count * kVqxEntry5Size);
  } else {
    WriteVqxHeader6({flags_, 6, static_cast<std::uint16_t>(count), static_cast<std::uint32_t>(names.size())}, bytes);
    for (std::size_t i = 0; i < count; ++i) {
      VqxEntry6 entry;
      entry.nameOffset = nameOffsets[i] | (order[i]->folder ? kVqxFolderFlag6 : 0);
      fields(i, entry.sector, entry.storedSize, entry.unpackedSize);
      WriteVqxEntry6(entry, bytes + kVqxHeader6Size + i * kVqxEntry6Size);
    }
    std::uint8_t* nameTable = bytes + kVqxHeader6Size + count * kVqxEntry6Size;
    std::memcpy(nameTable, names.data(), names.size());
    if (flags_ & kVqxFlagScrambled) {
      UnscrambleEntries6(bytes + kVqxHeader6Size, count * kVqxEntry6Size);
      UnscrambleNames6(nameTable, names.size());
    }
  }

  for (std::size_t i = 0; i < count; ++i)
    if (!order[i]->folder) std::memcpy(bytes + std::uint64_t{sectors[i]} * kVqxSectorSize, order[i]->stored.data(), order[i]->stored.size());
  return image;
}

void VqxWriter::WriteTo(const std::string& nativePath) const {
  std::string image = Build();
  std::ofstream out(nativePath, std::ios::binary | std::ios::trunc);
  out.write(image.data(), static_cast<std::streamsize>(image.size()));
  if (!out) throw std::runtime_error("cannot write " + nativePath);
}

}  // namespace support

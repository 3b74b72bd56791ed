// The VQX archive format: headers and index entries of versions 5 and 6, their little-endian
// byte layout and the scrambling of the tables. Shared by the readers and the packer.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr std::uint32_t kVqxSectorSize = 2048;

inline constexpr std::uint8_t kVqxFlagScrambled = 0x01;  // tables XORed with a running key
inline constexpr std::uint8_t kVqxFlagLzss = 0x02;       // version 6: compressed files use LZSS

// The starting keys of the scrambling runs; archives made for this system use these.
inline constexpr std::uint8_t kVqxEntrySeed5 = 0x5B;
inline constexpr std::uint8_t kVqxEntrySeed6 = 0xC4;
inline constexpr std::uint8_t kVqxNameSeed6 = 0x37;

inline constexpr std::size_t kVqxHeader5Size = 4;
inline constexpr std::size_t kVqxEntry5Size = 32;
inline constexpr std::size_t kVqxName5Size = 20;
inline constexpr std::size_t kVqxHeader6Size = 8;
inline constexpr std::size_t kVqxEntry6Size = 16;

inline constexpr std::uint8_t kVqxFolderFlag5 = 0x80;          // in byte 0 of a version-5 name
inline constexpr std::uint32_t kVqxFolderFlag6 = 0x80000000u;  // in a version-6 name offset

struct VqxHeader5 {
  std::uint8_t flags;
  std::uint8_t version;
  std::uint16_t entryCount;
};

// A file's sector, stored size and unpacked size (0: stored plain); a folder keeps its first
// child's index in sector and its child count in unpackedSize.
struct VqxEntry5 {
  std::uint8_t name[kVqxName5Size];  // padded with blanks, no NUL; bit 7 of byte 0 flags a folder
  std::uint32_t sector;
  std::uint32_t storedSize;
  std::uint32_t unpackedSize;
};

struct VqxHeader6 {
  std::uint8_t flags;
  std::uint8_t version;
  std::uint16_t entryCount;
  std::uint32_t nameTableSize;
};

struct VqxEntry6 {
  std::uint32_t nameOffset;  // bits 0-30: offset in the name table; bit 31 flags a folder
  std::uint32_t sector;
  std::uint32_t storedSize;
  std::uint32_t unpackedSize;
};

VqxHeader5 ReadVqxHeader5(const std::uint8_t* bytes);
void WriteVqxHeader5(const VqxHeader5& header, std::uint8_t* bytes);
VqxEntry5 ReadVqxEntry5(const std::uint8_t* bytes);
void WriteVqxEntry5(const VqxEntry5& entry, std::uint8_t* bytes);
VqxHeader6 ReadVqxHeader6(const std::uint8_t* bytes);
void WriteVqxHeader6(const VqxHeader6& header, std::uint8_t* bytes);
VqxEntry6 ReadVqxEntry6(const std::uint8_t* bytes);
void WriteVqxEntry6(const VqxEntry6& entry, std::uint8_t* bytes);

// The scrambling runs, in place; each both scrambles and unscrambles. Entries: per entry the
// key starts at the seed and rises by 1 after each byte. Names: one run over the whole table,
// the key falling by 1 after each byte.
void UnscrambleEntries5(std::uint8_t* entries, std::size_t size);
void UnscrambleEntries6(std::uint8_t* entries, std::size_t size);
void UnscrambleNames6(std::uint8_t* names, std::size_t size);

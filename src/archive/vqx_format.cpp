/*
 * Converts headers and index entries between structs and their stored bytes, and applies the XOR
 * runs to whole tables. Fields are copied one by one at fixed offsets, so struct padding and host
 * byte order do not affect the format. The functions check no lengths: each buffer must hold the
 * full header or entry size.
 */
#include "archive/vqx_format.h"

#include <cstring>

#include "foundation/little_endian.h"

namespace {

// The key restarts with every run. With seed 0x5B and runs of 32, byte 0 uses 0x5B, byte 31 uses
// 0x7A and byte 32 uses 0x5B again.
void RisingRuns(std::uint8_t* data, std::size_t size, std::size_t runLength, std::uint8_t seed) {
  for (std::size_t i = 0; i < size; ++i) data[i] ^= static_cast<std::uint8_t>(seed + i % runLength);
}

}  // namespace

VqxHeader5 ReadVqxHeader5(const std::uint8_t* b) { return {b[0], b[1], GetU16(b + 2)}; }

void WriteVqxHeader5(const VqxHeader5& h, std::uint8_t* b) {
  b[0] = h.flags;
  b[1] = h.version;
  PutU16(b + 2, h.entryCount);
}

VqxEntry5 ReadVqxEntry5(const std::uint8_t* b) {
  VqxEntry5 e;
  std::memcpy(e.name, b, kVqxName5Size);
  e.sector = GetU32(b + 20);
  e.storedSize = GetU32(b + 24);
  e.unpackedSize = GetU32(b + 28);
  return e;
}

void WriteVqxEntry5(const VqxEntry5& e, std::uint8_t* b) {
  std::memcpy(b, e.name, kVqxName5Size);
  PutU32(b + 20, e.sector);
  PutU32(b + 24, e.storedSize);
  PutU32(b + 28, e.unpackedSize);
}

VqxHeader6 ReadVqxHeader6(const std::uint8_t* b) { return {b[0], b[1], GetU16(b + 2), GetU32(b + 4)}; }

void WriteVqxHeader6(const VqxHeader6& h, std::uint8_t* b) {
  b[0] = h.flags;
  b[1] = h.version;
  PutU16(b + 2, h.entryCount);
  PutU32(b + 4, h.nameTableSize);
}

VqxEntry6 ReadVqxEntry6(const std::uint8_t* b) { return {GetU32(b), GetU32(b + 4), GetU32(b + 8), GetU32(b + 12)}; }

void WriteVqxEntry6(const VqxEntry6& e, std::uint8_t* b) {
  PutU32(b, e.nameOffset);
  PutU32(b + 4, e.sector);
  PutU32(b + 8, e.storedSize);
  PutU32(b + 12, e.unpackedSize);
}

void UnscrambleEntries5(std::uint8_t* entries, std::size_t size) {
  RisingRuns(entries, size, kVqxEntry5Size, kVqxEntrySeed5);
}

void UnscrambleEntries6(std::uint8_t* entries, std::size_t size) {
  RisingRuns(entries, size, kVqxEntry6Size, kVqxEntrySeed6);
}

void UnscrambleNames6(std::uint8_t* names, std::size_t size) {
  // The cast keeps the low 8 bits, so the key reaches 0 at byte 55 and continues with 0xFF at byte
  // 56.
  for (std::size_t i = 0; i < size; ++i) names[i] ^= static_cast<std::uint8_t>(kVqxNameSeed6 - i);
}

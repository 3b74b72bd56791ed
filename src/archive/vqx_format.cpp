#include "archive/vqx_format.h"

#include <cstring>

namespace {

std::uint16_t Get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t Get32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
void Put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void RisingRuns(std::uint8_t* data, std::size_t size, std::size_t runLength, std::uint8_t seed) {
  for (std::size_t i = 0; i < size; ++i) data[i] ^= static_cast<std::uint8_t>(seed + i % runLength);
}

}  // namespace

VqxHeader5 ReadVqxHeader5(const std::uint8_t* b) { return {b[0], b[1], Get16(b + 2)}; }

void WriteVqxHeader5(const VqxHeader5& h, std::uint8_t* b) {
  b[0] = h.flags;
  b[1] = h.version;
  Put16(b + 2, h.entryCount);
}

VqxEntry5 ReadVqxEntry5(const std::uint8_t* b) {
  VqxEntry5 e;
  std::memcpy(e.name, b, kVqxName5Size);
  e.sector = Get32(b + 20);
  e.storedSize = Get32(b + 24);
  e.unpackedSize = Get32(b + 28);
  return e;
}

void WriteVqxEntry5(const VqxEntry5& e, std::uint8_t* b) {
  std::memcpy(b, e.name, kVqxName5Size);
  Put32(b + 20, e.sector);
  Put32(b + 24, e.storedSize);
  Put32(b + 28, e.unpackedSize);
}

VqxHeader6 ReadVqxHeader6(const std::uint8_t* b) { return {b[0], b[1], Get16(b + 2), Get32(b + 4)}; }

void WriteVqxHeader6(const VqxHeader6& h, std::uint8_t* b) {
  b[0] = h.flags;
  b[1] = h.version;
  Put16(b + 2, h.entryCount);
  Put32(b + 4, h.nameTableSize);
}

VqxEntry6 ReadVqxEntry6(const std::uint8_t* b) { return {Get32(b), Get32(b + 4), Get32(b + 8), Get32(b + 12)}; }

void WriteVqxEntry6(const VqxEntry6& e, std::uint8_t* b) {
  Put32(b, e.nameOffset);
  Put32(b + 4, e.sector);
  Put32(b + 8, e.storedSize);
  Put32(b + 12, e.unpackedSize);
}

void UnscrambleEntries5(std::uint8_t* entries, std::size_t size) {
  RisingRuns(entries, size, kVqxEntry5Size, kVqxEntrySeed5);
}

void UnscrambleEntries6(std::uint8_t* entries, std::size_t size) {
  RisingRuns(entries, size, kVqxEntry6Size, kVqxEntrySeed6);
}

void UnscrambleNames6(std::uint8_t* names, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) names[i] ^= static_cast<std::uint8_t>(kVqxNameSeed6 - i);
}

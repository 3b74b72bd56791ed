/*
 * Compresses text greedily into flag bytes, literals and ring references. At each position the
 * hash chains give earlier places with the same three-byte hash, the longest match found wins, and
 * every byte passed is entered in the chains for later searches. Empty input gives empty output.
 */
#include "support/lzss_encoder.h"

#include <cstdint>
#include <vector>

#include "archive/lzss.h"

namespace support {

namespace {

constexpr std::size_t kHashSize = 1 << 14;
constexpr int kMaxChain = 64;

// The shifted bytes fit in 14 bits. Different triples may share a value, which costs only time,
// since matches are compared byte by byte.
std::size_t Hash3(const std::uint8_t* p) { return ((p[0] << 6) ^ (p[1] << 3) ^ p[2]) & (kHashSize - 1); }

}  // namespace

std::string EncodeLzss(std::string_view text) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
  const std::size_t size = text.size();
  // Match sources are earlier output positions at most a ring's length back; output position
  // q sits in the ring at (q + kLzssRingStart) mod kLzssRingSize.
  const std::size_t maxDistance = kLzssRingSize - 1;
  std::vector<long> head(kHashSize, -1);
  std::vector<long> previous(size, -1);

  std::string out;
  std::size_t flagAt = 0;
  int items = 8;
  auto beginItem = [&](bool literal) {
    // Starting at 8 makes the first item open a flag byte. Its bits fill from the lowest, set for
    // a literal: three literals and then a match give 0x07 so far.
    if (items == 8) {
      flagAt = out.size();
      out.push_back(0);
      items = 0;
    }
    if (literal) out[flagAt] = static_cast<char>(out[flagAt] | (1 << items));
    ++items;
  };
  auto insert = [&](std::size_t at) {
    if (at + 3 > size) return;
    std::size_t h = Hash3(data + at);
    previous[at] = head[h];
    head[h] = static_cast<long>(at);
  };

  std::size_t pos = 0;
  while (pos < size) {
    std::size_t bestLength = 0, bestFrom = 0;
    if (pos + kLzssMinMatch <= size) {
      long candidate = head[Hash3(data + pos)];
      for (int chain = 0; candidate >= 0 && chain < kMaxChain; ++chain, candidate = previous[candidate]) {
        std::size_t from = static_cast<std::size_t>(candidate);
        // A chain runs from the newest position to the oldest, so all further candidates are even
        // farther away.
        if (pos - from > maxDistance) break;
        std::size_t length = 0;
        while (length < kLzssMaxMatch && pos + length < size && data[from + length] == data[pos + length]) ++length;
        if (length > bestLength) {
          bestLength = length;
          bestFrom = from;
        }
      }
    }
    if (bestLength >= kLzssMinMatch) {
      beginItem(false);
      std::size_t ring = (bestFrom + kLzssRingStart) % kLzssRingSize;
      out.push_back(static_cast<char>(ring & 0xFF));
      // The high nibble holds bits 8 to 11 of the ring position, the low one the length above the
      // minimum: position 0x3A5 with a length of minimum plus 2 gives 0xA5, 0x32.
      out.push_back(static_cast<char>(((ring >> 4) & 0xF0) | (bestLength - kLzssMinMatch)));
      for (std::size_t k = 0; k < bestLength; ++k) insert(pos + k);
      pos += bestLength;
    } else {
      beginItem(true);
      out.push_back(static_cast<char>(data[pos]));
      insert(pos);
      ++pos;
    }
  }
  return out;
}

}  // namespace support

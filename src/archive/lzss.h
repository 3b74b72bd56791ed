// The LZSS stream of version-6 archives: flag bytes announcing eight items each (bit 0 first;
// 1 a literal byte, 0 a two-byte match into a 4096-byte ring that starts cleared with its write
// position at 4078). The stream has no header and no terminator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

inline constexpr std::size_t kLzssRingSize = 4096;
inline constexpr std::size_t kLzssRingStart = 4078;
inline constexpr std::size_t kLzssMinMatch = 3;
inline constexpr std::size_t kLzssMaxMatch = 18;

// Decodes source until it is exhausted into destination, which holds destinationSize bytes.
// The number of bytes produced; nullopt when the stream would produce more than
// destinationSize. Whatever was not produced is zero-filled.
std::optional<std::size_t> DecodeLzss(std::uint8_t* destination, std::size_t destinationSize,
                                      const std::uint8_t* source, std::size_t sourceLength);

// The most bytes a stream of sourceLength bytes can produce (a flag byte and eight longest
// matches, 17 bytes, give 144).
constexpr std::uint64_t MaxLzssOutput(std::uint64_t sourceLength) {
  return (sourceLength / 17 + 1) * 8 * kLzssMaxMatch;
}

// RIFF WAVE images for tests: chunks in order, each padded to an even length.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace support {

struct WaveChunk {
  std::string id;  // four characters
  std::string bytes;
};

// "RIFF", the size of what follows (or riffSize when given), "WAVE", then the chunks.
std::string MakeWaveImage(const std::vector<WaveChunk>& chunks, std::optional<std::uint32_t> riffSize = {});

// A PCM "fmt " chunk cut to size bytes (14 stops before the sample size, 18 adds cbSize 0).
WaveChunk WaveFormatChunk(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, std::size_t size = 16);

// A complete PCM image of the given samples.
std::string MakePcmWave(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, std::string_view samples);

// Little-endian 16-bit samples as bytes.
std::string Pcm16Bytes(const std::vector<std::int16_t>& samples);

}  // namespace support

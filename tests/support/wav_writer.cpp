/*
 * Builds RIFF images in memory by appending little-endian fields and chunk bytes to strings.
 */
#include "support/wav_writer.h"

namespace support {

namespace {

void PutU32(std::string& out, std::uint32_t value) {
  // Lowest byte first: 44100 (0xAC44) becomes 44 AC 00 00.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

void PutU16(std::string& out, std::uint16_t value) {
  out.push_back(static_cast<char>(value));
  out.push_back(static_cast<char>(value >> 8));
}

}  // namespace

std::string MakeWaveImage(const std::vector<WaveChunk>& chunks, std::optional<std::uint32_t> riffSize) {
  std::string body = "WAVE";
  for (const WaveChunk& chunk : chunks) {
    body += chunk.id;
    // The size leaves out the pad byte: a chunk of 3 bytes says 3 but takes 4 after its header.
    PutU32(body, static_cast<std::uint32_t>(chunk.bytes.size()));
    body += chunk.bytes;
    if (chunk.bytes.size() & 1) body.push_back('\0');
  }
  std::string image = "RIFF";
  // The body begins with "WAVE", so an image without chunks says 4. A given riffSize is written
  // unchecked, even if it disagrees.
  PutU32(image, riffSize.value_or(static_cast<std::uint32_t>(body.size())));
  return image + body;
}

WaveChunk WaveFormatChunk(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, std::size_t size) {
  // Bytes per sample frame: 2 channels of 16 bits give 4, and at 44100 frames a second 176400
  // bytes a second.
  std::uint16_t align = static_cast<std::uint16_t>(channels * bits / 8);
  std::string bytes;
  PutU16(bytes, 1);
  PutU16(bytes, channels);
  PutU32(bytes, rate);
  PutU32(bytes, rate * align);
  PutU16(bytes, align);
  PutU16(bytes, bits);
  PutU16(bytes, 0);
  // The fields above make 18 bytes; a smaller size cuts them, a larger one adds zeros.
  bytes.resize(size, '\0');
  return {"fmt ", bytes};
}

std::string MakePcmWave(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits, std::string_view samples) {
  return MakeWaveImage({WaveFormatChunk(channels, rate, bits), {"data", std::string(samples)}});
}

std::string Pcm16Bytes(const std::vector<std::int16_t>& samples) {
  std::string bytes;
  for (std::int16_t sample : samples) PutU16(bytes, static_cast<std::uint16_t>(sample));
  return bytes;
}

}  // namespace support

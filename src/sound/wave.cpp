/*
 * Turns a RIFF WAVE image in memory into a filled sound buffer. CreateStaticSoundBuffer has
 * ParseWaveImage locate the format and the samples, asks the device for a buffer of that size and
 * lets FillSoundBuffer copy the samples in. Parsing copies the format but only points at the
 * samples, so the image has to stay in memory until the copy is done.
 */
#include "sound/wave.h"

#include <algorithm>
#include <cstring>

#include "foundation/exception.h"
#include "foundation/little_endian.h"

namespace {

// WAVEFORMAT without the sample size; a shorter "fmt " chunk cannot describe a sound.
constexpr std::uint32_t kMinFormatChunk = 14;

void ReadFormat(const std::uint8_t* chunk, std::uint32_t size, platform::WaveFormat* format) {
  // A 14-byte chunk thus gives bitsPerSample and cbSize 0, and bytes past the 18th are ignored.
  std::uint8_t record[18] = {};  // WAVEFORMATEX as stored; what the chunk lacks stays zero
  std::memcpy(record, chunk, std::min<std::uint32_t>(size, sizeof record));
  format->formatTag = GetU16(record);
  format->channels = GetU16(record + 2);
  format->samplesPerSec = GetU32(record + 4);
  format->avgBytesPerSec = GetU32(record + 8);
  format->blockAlign = GetU16(record + 12);
  format->bitsPerSample = GetU16(record + 14);
  format->cbSize = GetU16(record + 16);
}

bool ParseChunks(const std::uint8_t* image, std::uint32_t size, platform::WaveFormat* format,
                 const std::uint8_t** data, std::uint32_t* dataSize) {
  if (size < 12 || std::memcmp(image, "RIFF", 4) != 0 || std::memcmp(image + 8, "WAVE", 4) != 0) return false;
  // The RIFF size leaves out its own 8-byte header: 60 means the chunks end at 68, or at size if
  // that is smaller. The sum is 64-bit so that a huge stored size cannot wrap.
  std::uint64_t end = std::min<std::uint64_t>(8 + static_cast<std::uint64_t>(GetU32(image + 4)), size);
  bool wantFormat = format != nullptr;
  bool wantData = data != nullptr || dataSize != nullptr;
  for (std::uint64_t offset = 12; offset + 8 <= end;) {
    const std::uint8_t* chunk = image + offset;
    std::uint64_t chunkSize = GetU32(chunk + 4);
    std::uint64_t available = end - (offset + 8);
    if (std::memcmp(chunk, "fmt ", 4) == 0 && wantFormat) {
      // A cut format would be misread, so it fails the parse, while a "data" chunk claiming 1000
      // bytes with 300 left is taken as 300.
      if (chunkSize < kMinFormatChunk || chunkSize > available) return false;
      ReadFormat(chunk + 8, static_cast<std::uint32_t>(chunkSize), format);
      wantFormat = false;
    } else if (std::memcmp(chunk, "data", 4) == 0 && wantData) {
      if (data) *data = chunk + 8;
      if (dataSize) *dataSize = static_cast<std::uint32_t>(std::min(chunkSize, available));
      wantData = false;
    }
    if (!wantFormat && !wantData) return true;
    // Chunks start at even offsets, so an odd size has a pad byte after it: size 5 advances by 14.
    offset += 8 + chunkSize + (chunkSize & 1);
  }
  // A piece found before the walk ran out stays in its out argument, so the outputs mean nothing
  // after false.
  return false;
}

}  // namespace

bool ParseWaveImage(const void* image, std::uint32_t size, platform::WaveFormat* format,
                    const std::uint8_t** data, std::uint32_t* dataSize) {
  if (format) *format = platform::WaveFormat{};
  if (data) *data = nullptr;
  if (dataSize) *dataSize = 0;
  if (image && ParseChunks(static_cast<const std::uint8_t*>(image), size, format, data, dataSize)) return true;
  DebugPrintf("Could not parse wave resource!\n");
  return false;
}

bool FillSoundBuffer(platform::AudioBuffer* buffer, const void* data, std::uint32_t size) {
  void* part1 = nullptr;
  void* part2 = nullptr;
  std::uint32_t bytes1 = 0;
  std::uint32_t bytes2 = 0;
  if (!buffer || !data || size == 0 || !buffer->Lock(0, size, &part1, &bytes1, &part2, &bytes2)) {
    DebugPrintf("Could not fill sound buffer!\n");
    return false;
  }
  std::memcpy(part1, data, bytes1);
  // The lock may split the range in two; the second part continues where the first stopped.
  if (part2) std::memcpy(part2, static_cast<const std::uint8_t*>(data) + bytes1, bytes2);
  buffer->Unlock(part1, bytes1, part2, bytes2);
  return true;
}

std::unique_ptr<platform::AudioBuffer> CreateStaticSoundBuffer(platform::AudioDevice& device, const void* image,
                                                               std::uint32_t size) {
  platform::WaveFormat format;
  const std::uint8_t* data = nullptr;
  std::uint32_t dataSize = 0;
  if (!ParseWaveImage(image, size, &format, &data, &dataSize)) return nullptr;
  std::unique_ptr<platform::AudioBuffer> buffer = device.CreateBuffer(format, dataSize);
  // An empty "data" chunk parses but ends in null here, because filling refuses size 0.
  if (!buffer || !FillSoundBuffer(buffer.get(), data, dataSize)) return nullptr;
  return buffer;
}

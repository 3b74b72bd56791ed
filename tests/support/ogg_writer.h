// Ogg Vorbis files for tests, encoded with libvorbisenc.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace support {

// Encodes interleaved 16-bit samples (frames × channels) at the given rate.
std::string EncodeOggVorbis(int channels, int rate, const std::vector<std::int16_t>& samples);

// frames frames of a sine of hz Hz per channel (each channel a little higher than the last).
std::vector<std::int16_t> MakeTone(int channels, std::int64_t frames, int rate, double hz, int amplitude);

}  // namespace support

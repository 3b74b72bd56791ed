// RIFF WAVE images held in memory, and the static buffers made from them.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio.h"

// Finds the "fmt " and "data" chunks of a RIFF WAVE image of size bytes. Each out argument
// may be null and is cleared first. The walk stays inside both the image and the RIFF chunk;
// a "fmt " chunk of 14 bytes or more is copied into a zeroed format, and a "data" chunk that
// claims more than is there is cut to the bytes present. False, with "Could not parse wave
// resource!\n" to the debug output, when a requested piece is missing.
bool ParseWaveImage(const void* image, std::uint32_t size, platform::WaveFormat* format,
                    const std::uint8_t** data, std::uint32_t* dataSize);

// Copies data into the buffer from offset 0; false for a null buffer, null data, size 0 or a
// failed lock, with "Could not fill sound buffer!\n" to the debug output.
bool FillSoundBuffer(platform::AudioBuffer* buffer, const void* data, std::uint32_t size);

// A static buffer holding the image's samples, or null.
std::unique_ptr<platform::AudioBuffer> CreateStaticSoundBuffer(platform::AudioDevice& device, const void* image,
                                                               std::uint32_t size);

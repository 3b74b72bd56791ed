// Parses arbitrary bytes as a RIFF WAVE effect and plays what it describes on a fake device.
#include <cstddef>
#include <cstdint>

#include "platform/audio_fake.h"
#include "sound/wave.h"
#include "support/quiet_reports.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  support::SilenceReports();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static platform::FakeAudioBackend backend;
  static std::unique_ptr<platform::AudioDevice> device = platform::AudioDevice::Open(44100);
  const std::uint8_t* samples = nullptr;
  std::uint32_t bytes = 0;
  platform::WaveFormat format;
  if (ParseWaveImage(data, static_cast<std::uint32_t>(size), &format, &samples, &bytes)) {
    volatile std::uint8_t sum = 0;
    for (std::uint32_t i = 0; i < bytes; ++i) sum = sum + samples[i];  // every byte inside the image
  }
  if (auto buffer = CreateStaticSoundBuffer(*device, data, static_cast<std::uint32_t>(size))) {
    buffer->Play(0);
    backend.Pull(256);
  }
  return 0;
}

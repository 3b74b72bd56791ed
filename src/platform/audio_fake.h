// Test double of the audio backend: installed for AudioDevice::Open while it lives; nothing is
// mixed until the test pulls frames, so the test moves every play cursor itself.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio.h"

namespace platform {

class FakeAudioBackend final : public AudioBackend {
 public:
  FakeAudioBackend();
  ~FakeAudioBackend() override;
  FakeAudioBackend(const FakeAudioBackend&) = delete;
  FakeAudioBackend& operator=(const FakeAudioBackend&) = delete;

  // Makes the next Start fail, as a machine without a sound device does.
  void SetNoDevice(bool noDevice) { noDevice_ = noDevice; }

  bool Start(std::uint32_t rate, MixFunction mix, void* context) override;
  void Stop() override;

  bool Started() const { return mix_ != nullptr; }
  std::uint32_t Rate() const { return rate_; }

  // Mixes frames stereo frames (nothing when not started: silence).
  std::vector<std::int16_t> Pull(int frames);

 private:
  bool noDevice_ = false;
  std::uint32_t rate_ = 0;
  MixFunction mix_ = nullptr;
  void* context_ = nullptr;
  AudioBackend* previous_;
};

}  // namespace platform

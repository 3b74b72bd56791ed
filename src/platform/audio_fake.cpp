/*
 * Stands in for a sound device: it installs itself on construction, puts the previous backend back
 * on destruction, and mixes only when Pull asks, on the caller's thread.
 */
#include "platform/audio_fake.h"

#include <algorithm>

namespace platform {

FakeAudioBackend::FakeAudioBackend() : previous_(SetAudioBackend(this)) {}

FakeAudioBackend::~FakeAudioBackend() { SetAudioBackend(previous_); }

bool FakeAudioBackend::Start(std::uint32_t rate, MixFunction mix, void* context) {
  if (noDevice_) return false;
  rate_ = rate;
  mix_ = mix;
  context_ = context;
  return true;
}

void FakeAudioBackend::Stop() {
  mix_ = nullptr;
  context_ = nullptr;
}

std::vector<std::int16_t> FakeAudioBackend::Pull(int frames) {
  std::vector<std::int16_t> out(2 * static_cast<std::size_t>(frames), 0);
  // 1200 frames are pulled as 512, 512 and 176; without a started device the output stays zero.
  for (int done = 0; mix_ && done < frames;) {
    int period = std::min(frames - done, kAudioPeriodFrames);
    mix_(context_, out.data() + 2 * done, period);
    done += period;
  }
  return out;
}

}  // namespace platform

// The DirectMusic player that InitSound can make beside the device. DirectMusic has no
// counterpart on this platform, so Init always fails and the player never runs; start-up
// never asks for it.
#pragma once

namespace platform {
class AudioDevice;
}

class DMusicPlayer {
 public:
  DMusicPlayer() = default;
  ~DMusicPlayer() { Release(); }
  DMusicPlayer(const DMusicPlayer&) = delete;
  DMusicPlayer& operator=(const DMusicPlayer&) = delete;

  // Keeps the device; false, since no DirectMusic performance can be made.
  bool Init(platform::AudioDevice* directSound);
  // No segment can play: true.
  bool StopAll() { return true; }
  // Forgets the device; true.
  bool Release();

 private:
  platform::AudioDevice* m_directSound = nullptr;
};

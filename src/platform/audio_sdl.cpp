/*
 * Plays mixed sound through SDL. Start opens the default output device and unpauses it; from then
 * on SDL calls Callback on its own audio thread, and Callback hands each buffer to the mix
 * function. Stop undoes both SDL steps and also runs on destruction, with a zero device_ meaning
 * there is nothing to undo.
 */
#include "platform/audio_sdl.h"

#include <SDL.h>

namespace platform {

namespace {

class SdlAudioBackend final : public AudioBackend {
 public:
  ~SdlAudioBackend() override { Stop(); }

  bool Start(std::uint32_t rate, MixFunction mix, void* context) override {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // Set before the device opens, because the audio thread reads both.
    mix_ = mix;
    context_ = context;
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(rate);
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kAudioPeriodFrames;
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = this;
    // No allowed changes: SDL converts to the device's own format behind the callback.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  void Stop() override {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
  }

 private:
  static void SDLCALL Callback(void* self, Uint8* stream, int bytes) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    // A stereo frame is two 16-bit samples, so 4096 bytes are 1024 frames.
    backend->mix_(backend->context_, reinterpret_cast<std::int16_t*>(stream), bytes / 4);
  }

  SDL_AudioDeviceID device_ = 0;
  MixFunction mix_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace

std::unique_ptr<AudioBackend> CreateSdlAudioBackend() { return std::make_unique<SdlAudioBackend>(); }

}  // namespace platform

// The real backend of AudioDevice: SDL's audio device at the mixer's rate, signed 16-bit stereo.
#pragma once

#include <memory>

#include "platform/audio.h"

namespace platform {

std::unique_ptr<AudioBackend> CreateSdlAudioBackend();

}  // namespace platform

// The game's synthesised sounds: four music tracks (bgm/), the script's effects (se/) and the
// two system sounds of system.vqx. The voices (voice/) are voices.h's.
#pragma once

#include <vector>

#include "jobs.h"

namespace gamegen {

std::vector<SoundJob> MusicJobs();
std::vector<SoundJob> EffectJobs();
std::vector<SoundJob> SystemSoundJobs();

}  // namespace gamegen

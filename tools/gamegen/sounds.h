// The game's sounds: four music tracks (bgm/), the script's effects (se/), the two system
// sounds of system.vqx, and the voices (voice/) spoken by espeak-ng from the scenario's lines.
#pragma once

#include <vector>

#include "jobs.h"

namespace gamegen {

std::vector<SoundJob> MusicJobs();
std::vector<SoundJob> EffectJobs();
std::vector<SoundJob> SystemSoundJobs();

}  // namespace gamegen

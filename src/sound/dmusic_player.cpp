/*
 * Keeps a device pointer it does not own, until Release.
 */
#include "sound/dmusic_player.h"

bool DMusicPlayer::Init(platform::AudioDevice* directSound) {
  m_directSound = directSound;
  return false;
}

bool DMusicPlayer::Release() {
  m_directSound = nullptr;
  return true;
}

/*
 * Plays the ending on one sprite: each page's picture fades in, stays until input or a timeout,
 * and fades out; then the music is lowered and stopped. It blocks the caller, stepping frames,
 * until all is done. With no pages it returns at once and leaves the music alone.
 */
#include <algorithm>
#include <cstdio>

#include "app/frame.h"
#include "app/input_waits.h"
#include "app/settings.h"
#include "foundation/timer.h"
#include "script/game_state.h"
#include "script/screen_sprites.h"
#include "script/sound_helpers.h"
#include "script/title_screens.h"
#include "sound/sound.h"

namespace {

constexpr int kFadeStep = 16;
constexpr std::uint32_t kLastPageHoldMs = 20000;
constexpr std::uint32_t kPageHoldMs = 5000;
constexpr int kMusicFadeSteps = 40;
constexpr std::uint32_t kMusicFadeStepMs = 100;

void Fade(DxDraw::DxSprite* sprite, int from, int to) {
  int step = from < to ? kFadeStep : -kFadeStep;
  // The clamp lands exactly on the target, the only way out of the loop: 0, 16, ... 240, 255 is 17
  // frames, and so is 255, 239, ... 15, 0.
  for (int level = from;; level = step > 0 ? std::min(level + step, to) : std::max(level + step, to)) {
    SetSpriteLevel(sprite, level);
    WaitFrame();
    if (level == to) break;
  }
}

// Lowers the music from the volume it plays at to silence in equal steps, then stops it.
void FadeOutMusic() {
  int id = GetStreamId(0);
  if (!IsStreamPlaying(id)) return;
  // The volume the music plays at, nothing while music is switched off.
  const GameSettings& s = g_GameSettings;
  double start = s.EnableBgm ? ChannelVolume(0, s.BgmVolume) : 0;
  for (int step = 1; step <= kMusicFadeSteps; ++step) {
    Timer timer;
    timer.Start();
    while (!timer.IsElapsed(kMusicFadeStepMs)) WaitFrame();
    // From a start of 80, step 1 gives 78, step 20 gives 40 and step 40 gives 0, over at least
    // four seconds.
    double volume = std::max(0.0, start * (kMusicFadeSteps - step) / kMusicFadeSteps);
    SetChannelVolume(0, static_cast<int>(volume));
  }
  StopStreamSlot(0);
}

}  // namespace

void RunEnding() {
  if (g_EndingPageCount <= 0) return;
  Picture picture;
  // Declared after the picture, so the sprites are destroyed before the surface they draw.
  ScreenSprites sprites;
  DxDraw::DxSprite* sprite = sprites.Add(nullptr, nullptr, kSpriteBlend);
  SetSpriteLevel(sprite, 0);
  for (int page = 1; page <= g_EndingPageCount; ++page) {
    char name[16];
    std::snprintf(name, sizeof name, "ed%02d", page);
    // The sprite lets go of the old picture before it is freed; otherwise it would point at a
    // destroyed surface while the next one loads.
    sprite->SetImage(nullptr);
    picture.reset();
    picture = LoadScreenPicture(name);
    sprite->SetImage(picture.get());
    sprite->SetSourceRect(nullptr);
    Fade(sprite, 0, 255);
    WaitInputTimeout(page == g_EndingPageCount ? kLastPageHoldMs : kPageHoldMs, kWaitOnPress);
    Fade(sprite, 255, 0);
  }
  FadeOutMusic();
}

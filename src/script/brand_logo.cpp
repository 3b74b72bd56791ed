/*
 * The logo is faded in, held until a timeout or a press, and faded out, one level per frame.
 */
#include <algorithm>

#include "app/frame.h"
#include "app/input_state.h"
#include "app/input_waits.h"
#include "script/screen_sprites.h"
#include "script/title_screens.h"

namespace {

constexpr int kLogoStep = 4;
constexpr std::uint32_t kLogoHoldMs = 5000;

}  // namespace

void ShowBrandLogo() {
  Picture picture = LoadScreenPicture("brand");
  ScreenSprites sprites;
  DxDraw::DxSprite* logo = sprites.Add(picture.get(), nullptr, kSpriteBlend);

  // Levels run 0, 4 and so on to 252, then 255. A click jumps to the end level, which is still
  // drawn before the loop stops.
  for (int level = 0;; level = (g_Input.pressed & INPUT_MOUSE_L) ? 255 : std::min(level + kLogoStep, 255)) {
    SetSpriteLevel(logo, level);
    WaitFrame();
    if (level == 255) break;
  }
  WaitInputTimeout(kLogoHoldMs, kWaitOnPress);
  for (int level = 255;; level = (g_Input.pressed & INPUT_MOUSE_L) ? 0 : std::max(level - kLogoStep, 0)) {
    SetSpriteLevel(logo, level);
    WaitFrame();
    if (level == 0) break;
  }
}

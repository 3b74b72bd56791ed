// The BGM mode screen: four tracks and an exit over one picture, the hovered one lit.
#include "app/frame.h"
#include "app/input_state.h"
#include "script/banner.h"
#include "script/screen_sprites.h"
#include "script/script_image.h"
#include "script/sound_helpers.h"
#include "sound/sound.h"

namespace {

constexpr int kItems = 5;
// The last index is the way out; those below it are tracks.
constexpr int kExit = 4;

// The place of the lit version on the screen, its rectangle in the picture, and the screen
// rectangle that reacts to the pointer.
struct Item {
  int x, y;
  RECT source;
  RECT hit;
};
// The order carries meaning, because the index plus one becomes the track number in the music's
// name.
constexpr Item kItemTable[kItems] = {
    {100, 120, {0, 608, 600, 668}, {100, 120, 700, 180}},
    {100, 225, {0, 672, 600, 732}, {100, 225, 700, 285}},
    {100, 330, {0, 736, 600, 796}, {100, 330, 700, 390}},
    {100, 435, {0, 800, 600, 860}, {100, 435, 700, 495}},
    {721, 536, {608, 608, 656, 656}, {721, 536, 769, 584}},
};

}  // namespace

void BgmModeScreen() {
  // Declared before the sprites so that it is destroyed after them, as they draw from it.
  Picture picture = LoadScreenPicture("title/bgm_mode");
  ScreenSprites sprites;
  SpriteFrame whole = FrameOf({0, 0, 800, 600});
  sprites.Add(picture.get(), &whole, kSpriteCopy);
  DxDraw::DxSprite* highlights[kItems];
  RECT hits[kItems];
  // All lit versions are made once, over the whole picture, and start hidden; hovering then only
  // shows or hides them.
  for (int i = 0; i < kItems; ++i) {
    SpriteFrame frame = FrameOf(kItemTable[i].source);
    highlights[i] = sprites.Add(picture.get(), &frame, kSpriteCopy, kItemTable[i].x, kItemTable[i].y);
    highlights[i]->Hide();
    hits[i] = kItemTable[i].hit;
  }
  MenuHover hover;
  hover.Reset();
  int hovered = -1;
  for (;;) {
    WaitFrame();
    int now = hover.Update(hits, kItems, g_Input.mouseX, g_Input.mouseY, nullptr);
    if (now != hovered) {
      if (hovered >= 0) highlights[hovered]->Hide();
      if (now >= 0) highlights[now]->Show();
      hovered = now;
    }
    bool leave = (g_Input.pressed & INPUT_MOUSE_R) != 0;
    // Uses the hover just updated in this frame, so the click goes to the item under the pointer
    // now. Index 0 plays BGM01, and a click outside the items does nothing.
    if ((g_Input.pressed & INPUT_MOUSE_L) && hovered >= 0) {
      if (hovered == kExit) {
        leave = true;
      } else {
        PlayBgmOrVoice(0, FormatString("BGM%02d", hovered + 1).c_str(), 0);
      }
    }
    if (leave) break;
  }
  StopStream(GetStreamId(0));
  // The next request for the same music starts it again.
  g_SoundChannels[0].name.clear();
}

/*
 * Runs a four-page picture screen with previous, next and close buttons until a right click or a
 * click on close. Each pass waits a frame, updates the hover from the mouse and then judges the
 * press by that hover, so the highlighted button is the one that acts.
 */
#include <string>

#include "app/frame.h"
#include "app/input_state.h"
#include "script/screen_sprites.h"
#include "script/title_screens.h"

namespace {

constexpr int kPageCount = 4;
constexpr int kButtonCount = 3;
// The values index the position, rectangle and look tables, so their order must match the rows
// there.
enum ManualButton { kPrevious, kNext, kClose };

const POINT kPositions[kButtonCount] = {{561, 533}, {635, 533}, {709, 533}};
// The click rectangles are 48x48, a little inside the 50x50 pictures.
const RECT kClickRects[kButtonCount] = {{561, 533, 609, 581}, {635, 533, 683, 581}, {709, 533, 757, 581}};
const SpriteFrame kNormal[kButtonCount] = {FrameOf({0, 56, 50, 106}), FrameOf({0, 0, 50, 50}),
                                           FrameOf({0, 112, 50, 162})};
const SpriteFrame kHover[kButtonCount] = {FrameOf({56, 56, 106, 106}), FrameOf({56, 0, 106, 50}),
                                          FrameOf({56, 112, 106, 162})};
const ButtonLooks kLooks[kButtonCount] = {{&kNormal[0], &kHover[0]}, {&kNormal[1], &kHover[1]}, {&kNormal[2], &kHover[2]}};

Picture LoadPage(int page) { return LoadScreenPicture(("title/rm_base" + std::to_string(page)).c_str()); }

}  // namespace

void ManualScreen() {
  Picture parts = LoadScreenPicture("title/rm_parts");
  int page = 1;
  Picture pagePicture = LoadPage(page);
  // Declared after both pictures, so it is destroyed before them and its sprites never outlive
  // their images.
  ScreenSprites sprites;
  DxDraw::DxSprite* pageSprite = sprites.Add(pagePicture.get(), nullptr, kSpriteCopy);
  DxDraw::DxSprite* buttons[kButtonCount];
  for (int i = 0; i < kButtonCount; ++i)
    buttons[i] = sprites.Add(parts.get(), &kNormal[i], kSpriteKeyed, kPositions[i].x, kPositions[i].y);
  MenuHover hover{};
  hover.Reset();

  for (;;) {
    WaitFrame();
    hover.Update(kClickRects, kButtonCount, g_Input.mouseX, g_Input.mouseY, nullptr);
    ShowHoverChange(hover, buttons, kLooks, kButtonCount);
    if (g_Input.pressed & INPUT_MOUSE_R) return;
    if (!(g_Input.pressed & INPUT_MOUSE_L) || hover.current < 0) continue;
    if (hover.current == kClose) return;
    // Pages run from 1 to 4 and wrap: next from 4 is 4 % 4 + 1 = 1, previous from 1 is 3 % 4 + 1 =
    // 4.
    int next = hover.current == kNext ? page % kPageCount + 1 : (page + kPageCount - 2) % kPageCount + 1;
    Picture nextPicture = LoadPage(next);
    // The sprite must take the new image before the move below gives up the old page.
    pageSprite->SetImage(nextPicture.get());
    pageSprite->SetSourceRect(nullptr);
    pagePicture = std::move(nextPicture);
    page = next;
  }
}

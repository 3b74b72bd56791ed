/*
 * Lays out buttons cut from the title picture at the title menu's position and runs them as a
 * modal menu. Frames, looks, rectangles and sprites are kept in parallel lists, so one button
 * index serves them all.
 */
#include "script/title_sub_menu.h"

#include "app/frame.h"
#include "app/input_state.h"
#include "script/game_state.h"

TitleSubMenu::TitleSubMenu(DxDraw::DxSurface* titlePicture, const TitleSubMenuButton* buttons, int count) {
  for (int i = 0; i < count; ++i) {
    normalFrames_.push_back(FrameOf(buttons[i].normal));
    hoverFrames_.push_back(FrameOf(buttons[i].hover));
    int x = g_TitleMenuPos.x, y = g_TitleMenuPos.y + buttons[i].yOffset;
    rects_.push_back(RECT{x, y, x + kTitleButtonWidth, y + kTitleButtonHeight});
  }
  // The looks point into the frame lists, which no longer grow.
  for (int i = 0; i < count; ++i) {
    looks_.push_back(ButtonLooks{&normalFrames_[i], &hoverFrames_[i]});
    buttons_.push_back(sprites_.Add(titlePicture, &normalFrames_[i], kSpriteCopy, rects_[i].left, rects_[i].top));
  }
  hover_.Reset();
}

// A left click on a button returns its index and wins over a right click in the same frame, which
// returns back as given. A left click elsewhere keeps the loop waiting.
int TitleSubMenu::Choose(int back) {
  const int count = static_cast<int>(buttons_.size());
  for (;;) {
    WaitFrame();
    hover_.Update(rects_.data(), count, g_Input.mouseX, g_Input.mouseY, nullptr);
    ShowHoverChange(hover_, buttons_.data(), looks_.data(), count);
    if (g_Input.pressed & INPUT_MOUSE_L && hover_.current >= 0) return hover_.current;
    if (g_Input.pressed & INPUT_MOUSE_R) return back;
  }
}

void TitleSubMenu::ShowNormal(int index) { buttons_[index]->SetSourceRect(looks_[index].normal); }

void TitleSubMenu::Reset() {
  ResetButtons(hover_, buttons_.data(), looks_.data(), static_cast<int>(buttons_.size()));
}

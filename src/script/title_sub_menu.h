// The title's small sprite menus (configuration and extra): 248×40 buttons cut from the title
// picture below the title menu position, each with a normal and a hover look.
#pragma once

#include <vector>

#include "script/screen_sprites.h"

// The size of every button of the title and its sub-menus.
constexpr int kTitleButtonWidth = 248;
constexpr int kTitleButtonHeight = 40;

struct TitleSubMenuButton {
  int yOffset;  // below g_TitleMenuPos
  RECT normal, hover;  // sources in the title picture
};

class TitleSubMenu {
 public:
  TitleSubMenu(DxDraw::DxSurface* titlePicture, const TitleSubMenuButton* buttons, int count);

  // Steps frames until a left click on a button gives its index; the right button gives back.
  int Choose(int back);
  void Show(bool shown) { sprites_.Show(shown); }
  void ShowNormal(int index);
  // Every button in its normal look and the hover forgotten, as after a sub-screen.
  void Reset();

 private:
  ScreenSprites sprites_;
  std::vector<SpriteFrame> normalFrames_, hoverFrames_;
  std::vector<ButtonLooks> looks_;
  std::vector<DxDraw::DxSprite*> buttons_;
  std::vector<RECT> rects_;
  MenuHover hover_{};
};

// The title's configuration and extra menus (config_menu.cpp, extra_menu.cpp).
#pragma once

namespace DxDraw {
class DxSprite;
class DxSurface;
}  // namespace DxDraw

// The configuration sprite menu over the title picture.
void ConfigMenuScreen(DxDraw::DxSurface* titlePicture);
// The extra menu; its buttons are cut from the title picture, and the title's background sprite
// is hidden while a gallery runs.
void ExtraMenuScreen(DxDraw::DxSurface* titlePicture, DxDraw::DxSprite* titleSprite);

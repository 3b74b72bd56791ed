// The title's configuration and extra menus, which come with the settings and gallery screens.
// Until those land, title_sub_screens_stand_ins.cpp returns at once.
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

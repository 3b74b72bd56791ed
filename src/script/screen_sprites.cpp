/*
 * Keeps the sprites of one screen in the order they were added, so that level, mode and visibility
 * change for the whole list at once and the destructor can take them down in reverse. Button looks
 * change by giving a sprite another source rectangle, chosen by the previous and current index of
 * a MenuHover.
 */
#include "script/screen_sprites.h"

#include "app/shell_state.h"
#include "dxdraw/screen_surface.h"
#include "script/script_image.h"

Picture LoadScreenPicture(const char* name) { return Picture(LoadScriptImage(g_ScriptArchive, name, false, false)); }

SpriteFrame FrameOf(const RECT& source) {
  // Right and bottom are exclusive: left 10 and right 110 give a width of 100.
  return SpriteFrame{static_cast<std::uint16_t>(source.right - source.left),
                     static_cast<std::uint16_t>(source.bottom - source.top), 0, 0, source, 0};
}

ScreenSprites::~ScreenSprites() {
  for (auto it = sprites_.rbegin(); it != sprites_.rend(); ++it) (*it)->Destroy();
}

DxDraw::DxSprite* ScreenSprites::Add(DxDraw::DxSurface* picture, const SpriteFrame* frame, std::uint32_t mode,
                                     int x, int y) {
  auto* sprite = new DxDraw::DxSprite(picture, frame, mode);
  sprite->SetPos(x, y);
  sprites_.push_back(sprite);
  g_Screen->AddChild(sprite);
  return sprite;
}

void ScreenSprites::SetLevel(int level) {
  for (DxDraw::DxSprite* sprite : sprites_) SetSpriteLevel(sprite, level);
}

void ScreenSprites::SetMode(std::uint32_t mode) {
  for (DxDraw::DxSprite* sprite : sprites_) {
    sprite->params.flags = mode;
    sprite->Invalidate(CHANGE_SHOWN);
  }
}

void ScreenSprites::Show(bool shown) {
  for (DxDraw::DxSprite* sprite : sprites_) shown ? sprite->Show() : sprite->Hide();
}

void SetSpriteLevel(DxDraw::DxSprite* sprite, int level) {
  // An unchanged level returns before Invalidate, so setting the same level every frame asks for
  // no redraw.
  if (sprite->params.level == level) return;
  sprite->params.level = level;
  sprite->Invalidate(CHANGE_SHOWN);
}

void ShowHoverChange(const MenuHover& hover, DxDraw::DxSprite* const* buttons, const ButtonLooks* looks,
                     int count) {
  if (!hover.changed) return;
  // Either index may lie outside the buttons, for instance when the pointer comes from empty
  // space; the range tests keep it from indexing the arrays.
  if (hover.previous >= 0 && hover.previous < count) buttons[hover.previous]->SetSourceRect(looks[hover.previous].normal);
  if (hover.current >= 0 && hover.current < count) buttons[hover.current]->SetSourceRect(looks[hover.current].hover);
}

void ResetButtons(MenuHover& hover, DxDraw::DxSprite* const* buttons, const ButtonLooks* looks, int count) {
  for (int i = 0; i < count; ++i) buttons[i]->SetSourceRect(looks[i].normal);
  hover.Reset();
}

// What the game's sprite screens share: pictures loaded from the script archive and sprites on
// g_Screen that go away with the screen however it ends, the levels of their fades, and the
// normal and hover looks of their buttons.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "dxdraw/menu_hover.h"
#include "dxdraw/sprite.h"
#include "script/owned_views.h"

// Sprite draw modes of the screens.
inline constexpr std::uint32_t kSpriteCopy = kOpCopy;
inline constexpr std::uint32_t kSpriteBrightness = kOpBrightness;  // level 0 black to 255 as drawn
inline constexpr std::uint32_t kSpriteBlend = kOpBlendLevel;       // level 0 invisible to 255 opaque
inline constexpr std::uint32_t kSpriteKeyed = kBlitSourceTransparency;

using Picture = SurfacePtr;

// A picture of g_ScriptArchive; a missing one throws the loader's ExceptionHandle.
Picture LoadScreenPicture(const char* name);

SpriteFrame FrameOf(const RECT& source);

// The sprites a screen adds to g_Screen, destroyed last first when the list goes.
class ScreenSprites {
 public:
  ScreenSprites() = default;
  ~ScreenSprites();
  ScreenSprites(const ScreenSprites&) = delete;
  ScreenSprites& operator=(const ScreenSprites&) = delete;

  DxDraw::DxSprite* Add(DxDraw::DxSurface* picture, const SpriteFrame* frame, std::uint32_t mode, int x = 0,
                        int y = 0);
  const std::vector<DxDraw::DxSprite*>& All() const { return sprites_; }

  void SetLevel(int level);
  void SetMode(std::uint32_t mode);
  void Show(bool shown);

 private:
  std::vector<DxDraw::DxSprite*> sprites_;
};

void SetSpriteLevel(DxDraw::DxSprite* sprite, int level);

// The buttons of a screen: a hovered one shows its hover look.
struct ButtonLooks {
  const SpriteFrame* normal;
  const SpriteFrame* hover;
};
// After a MenuHover update: the button left gets its normal look, the one entered its hover look.
void ShowHoverChange(const MenuHover& hover, DxDraw::DxSprite* const* buttons, const ButtonLooks* looks,
                     int count);
// Every button in its normal look and the hover forgotten, as after a sub-screen.
void ResetButtons(MenuHover& hover, DxDraw::DxSprite* const* buttons, const ButtonLooks* looks, int count);

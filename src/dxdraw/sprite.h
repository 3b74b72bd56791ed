// Drawing views that take part in change tracking: each remembers the screen rectangle it
// covered at the last presented frame and the one it covers now, collects change bits between
// frames, and hands both rectangles to the screen's dirty list when it changed. Sprites draw an
// image (or one frame of it); surface sprites are at the same time the surface they show.
#pragma once

#include <cstdint>

#include "dxdraw/dirty_rect_list.h"
#include "dxdraw/draw_view.h"
#include "dxdraw/sprite_frame.h"
#include "dxdraw/surface.h"
#include "pixel/blit.h"

enum ChangeBit : std::uint32_t {
  CHANGE_MOVED = 0x1,
  CHANGE_CONTENT = 0x8,
  CHANGE_SHOWN = 0x10,
};

namespace DxDraw {

class DxScreenSurface;

class DxDrawView : public DrawView {
 public:
  DxDrawView();

  void SetPosPt(const POINT* point) override;
  void SetPos(int x, int y) override;
  void SetPosF(float x, float y) override;
  // An empty rectangle at the truncated position.
  virtual void GetBounds(RECT* out);
  // The screen rectangle the view covers now; nothing for a plain drawing view.
  virtual void GetDrawRect(DxScreenSurface* screen, RECT* out);
  virtual void Invalidate(std::uint32_t bits);

  int OnMessage(int msg, ViewParam p1, ViewParam p2) override;
  void SetFlag(std::uint16_t bits, int on) override;

  std::uint32_t changeBits = 0;
  RECT oldRect{0, 0, 0, 0};
  RECT newRect{0, 0, 0, 0};

 protected:
  // Puts a changed rectangle into the list.
  virtual void AddChanged(const RECT& rect, DirtyRectList* list);
};

class DxDrawGroup : public DrawGroup {
 public:
  DxDrawGroup() = default;

  // Moving the group moves (and so invalidates) every child.
  void SetPosPt(const POINT* point) override;
  void SetPos(int x, int y) override;
  void SetPosF(float x, float y) override;

  int OnMessage(int msg, ViewParam p1, ViewParam p2) override;
  void SetFlag(std::uint16_t bits, int on) override;
};

class DxSprite : public DxDrawView {
 public:
  // Without a frame but with an image the frame is the whole image. Level 32, at (0, 0).
  DxSprite(DxSurface* image = nullptr, const SpriteFrame* frame = nullptr, std::uint32_t drawMode = 0);

  // The frame is kept.
  void SetImage(DxSurface* image);
  // A copy of frame, or with null the whole image (the spare word kept).
  void SetSourceRect(const SpriteFrame* frame);
  void GetSourceRect(SpriteFrame* out) const;

  // (position projected − hot spot, each as a signed 16-bit value) and the frame's size.
  void GetDrawRect(DxScreenSurface* screen, RECT* out) override;
  // Blits the frame at the new rectangle within the context's clip.
  void Draw(DrawContext* context) override;
  int OnMessage(int msg, ViewParam p1, ViewParam p2) override;

  // The picture drawn, of the target's pixel format; the sprite never releases it.
  DxSurface* image = nullptr;
  SpriteFrame frame{};
  BlitParams params;

 protected:
  // When only the content changed, just the part of rect that the image's update covers.
  void AddChanged(const RECT& rect, DirtyRectList* list) override;
};

// A sprite that is its own surface: other code draws into it, and destroying it through either
// interface ends both unless further references are held.
template <class Surface>
class DxSurfaceSprite : public DxSprite, public Surface {
 public:
  // A width × height surface of transparent black, framed whole, all of it changed.
  DxSurfaceSprite(int width, int height);

  int Destroy() override { return DestroyFromSurface(); }
  int Release() override { return DestroyFromSurface(); }
  // With fewer than 2 references the whole object is destroyed; otherwise the sprite leaves its
  // group and one reference goes. The references left.
  int DestroyFromSurface();
};

using DxSurfaceSprite16 = DxSurfaceSprite<DxSurface16>;
using DxSurfaceSprite32 = DxSurfaceSprite<DxSurface32>;
extern template class DxSurfaceSprite<DxSurface16>;
extern template class DxSurfaceSprite<DxSurface32>;

}  // namespace DxDraw

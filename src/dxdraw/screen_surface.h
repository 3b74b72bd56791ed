// The 800×600 screen: the group that holds every view the game shows, with a 32-bit back surface
// that is repainted, once per presented frame, only where views changed; that rectangle then
// goes to the window's present sink.
#pragma once

#include <cstdint>
#include <memory>

#include "dxdraw/dirty_rect_list.h"
#include "dxdraw/draw_context.h"
#include "dxdraw/sprite.h"

namespace DxDraw {

class DxScreenSurface : public DxDrawGroup {
 public:
  static constexpr int kDirtyRectCapacity = 500;

  // With a cursor image, a cursor sprite of it (draw-mode 0x10000) and g_NoSoftCursor = 0.
  explicit DxScreenSurface(DxSurface* cursorImage = nullptr, const SpriteFrame* cursorFrame = nullptr);
  ~DxScreenSurface() override;

  virtual bool Create(int width, int height) = 0;
  // A new surface holding a copy of the whole screen.
  virtual DxSurface* Snapshot() = 0;
  void Draw(DrawContext* context) override = 0;
  int OnMessage(int msg, ViewParam p1, ViewParam p2) override;

  // Collects the changed rectangles (everything when full), repaints them into the back surface
  // with context (null: one whose target is the back surface) and, when copyToWindow is set,
  // hands each to window.
  void Present(platform::PresentSink* window, bool full, DrawContext* context, bool copyToWindow);

  DxSurface* cursorImage = nullptr;
  DxSprite* cursorSprite = nullptr;
  std::unique_ptr<DirtyRectList> dirtyList;
  std::uint32_t listMode = 0;
  std::uint32_t skipPeriod = 0;   // frames left out after each presented frame
  std::uint32_t skipCounter = 0;  // frames still to leave out before the next one
  DxSurface* backSurface = nullptr;
  RECT screenRect{0, 0, 0, 0};
};

class DxScreenSurface32 : public DxScreenSurface {
 public:
  using DxScreenSurface::DxScreenSurface;

  // A 32-bit bottom-up back surface, its drawing context held for the screen's life.
  bool Create(int width, int height) override;
  DxSurface* Snapshot() override;
  // Once per frame: presents when the skip counter is 0, then counts it down or restarts it.
  void Draw(DrawContext* context) override;
};

}  // namespace DxDraw

extern DxDraw::DxScreenSurface* g_Screen;
extern DrawGroup* g_RootGroup;
extern int g_NoSoftCursor;

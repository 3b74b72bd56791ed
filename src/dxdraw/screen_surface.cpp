/*
 * Repaints the changed parts of the screen and hands them to the window. Draw calls Present, which
 * has the view tree fill dirtyList, then clears and redraws the back surface one rectangle at a
 * time. Afterwards Draw tells the views that the frame is out and empties the list for the next
 * one.
 */
#include "dxdraw/screen_surface.h"

#include "dxdraw/display.h"
#include "platform/present.h"

DxDraw::DxScreenSurface* g_Screen = nullptr;
DrawGroup* g_RootGroup = nullptr;
int g_NoSoftCursor = 1;

namespace DxDraw {

DxScreenSurface::DxScreenSurface(DxSurface* cursor, const SpriteFrame* cursorFrame)
    : cursorImage(cursor), dirtyList(std::make_unique<DirtyRectList>(kDirtyRectCapacity, 0)) {
  if (cursor) {
    cursorSprite = new DxSprite(cursor, cursorFrame, kBlitSourceTransparency);
    g_NoSoftCursor = 0;
  } else {
    g_NoSoftCursor = 1;
  }
  pivot[0] = pivot[1] = pivot[2] = 0;
  position[0] = position[1] = 0;
  OnMessage(VM_INVALIDATE, CHANGE_MOVED, 0);
}

DxScreenSurface::~DxScreenSurface() {
  // Gives back the context use that Create took before letting the surface go.
  if (backSurface) {
    backSurface->ReleaseDC();
    backSurface->Release();
  }
  if (cursorSprite) cursorSprite->Destroy();
}

void DxScreenSurface::Present(platform::PresentSink* window, bool full, DrawContext* context, bool copyToWindow) {
  if (!backSurface) return;
  DrawContext local{nullptr, backSurface, window, screenRect};
  if (!context) context = &local;
  if (full) {
    dirtyList->Reset(static_cast<int>(listMode));
    dirtyList->Add(screenRect);
  }
  // Views work out their current rectangles while handling this message, so it has to come before
  // drawing even when the whole screen is already listed.
  OnMessage(VM_COLLECT_DIRTY, reinterpret_cast<ViewParam>(this), reinterpret_cast<ViewParam>(dirtyList.get()));

  backSurface->GetDC();
  const platform::PresentImage image{backSurface->PixelAddress(0, 0), backSurface->Pitch(), backSurface->Width(),
                                     backSurface->AbsHeight()};
  for (int i = 0; i < dirtyList->count; ++i) {
    RECT& rect = dirtyList->rects[i];
    // The clipped rectangle is written back into the list; one wholly off the screen is skipped.
    if (!IntersectRect(rect, rect, screenRect)) continue;
    context->clip = rect;
    // Cleared first, or pixels of a view that has moved away would remain where nothing else
    // draws.
    backSurface->Fill(&rect, 0, 0);
    DrawGroup::Draw(context);
    if (copyToWindow && window) window->Present(image, platform::PresentRect{rect.left, rect.top, rect.right, rect.bottom});
  }
  backSurface->ReleaseDC();
}

int DxScreenSurface::OnMessage(int msg, ViewParam p1, ViewParam p2) {
  switch (msg) {
    case VM_ADD_DIRTY_RECT:
      dirtyList->Add(*reinterpret_cast<const RECT*>(p1));
      return 1;
    case VM_PRESENT_NOW:
      // The window repaints at once; the next presented frame repaints the rectangle again.
      dirtyList->Add(*reinterpret_cast<const RECT*>(p1));
      // Present neither empties the list nor sends VM_PRESENTED, so pending changes stay pending.
      Present(reinterpret_cast<platform::PresentSink*>(p2), false, nullptr, true);
      return 1;
    default:
      return DxDrawGroup::OnMessage(msg, p1, p2);
  }
}

bool DxScreenSurface32::Create(int width, int height) {
  DxSurface* surface = CreateSurface(32);
  // The old back surface is released only after the new one exists, so a failure leaves the screen
  // as it was.
  if (!surface->Create(width, height)) {
    surface->Release();
    return false;
  }
  if (backSurface) {
    backSurface->ReleaseDC();
    backSurface->Release();
  }
  backSurface = surface;
  backSurface->GetDC();
  SetRect(screenRect, 0, 0, width, height);
  return true;
}

DxSurface* DxScreenSurface32::Snapshot() { return backSurface ? backSurface->Clone(2, nullptr) : nullptr; }

void DxScreenSurface32::Draw(DrawContext* context) {
  if (skipCounter == 0) {
    // Present writes clip into the context it is given, so a copy keeps the caller's context
    // unchanged.
    DrawContext frame = *context;
    frame.target = backSurface;
    bool copyToWindow = !context->display || context->display->PresentFlag() != 0;
    Present(context->window, false, &frame, copyToWindow);
    OnMessage(VM_PRESENTED, 0, 0);
    dirtyList->Reset(static_cast<int>(listMode));
  }
  // With skipPeriod 2 a presented frame sets the counter to 2, the next two calls count it to 1
  // and 0, and the call after them presents: one frame in three.
  if (skipCounter != 0)
    --skipCounter;
  else
    skipCounter = skipPeriod;
}

}  // namespace DxDraw

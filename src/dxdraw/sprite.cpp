/*
 * Works out which parts of the screen need repainting as views move, change or disappear. Setters
 * record change bits; VM_COLLECT_DIRTY then reports the rectangle a view covered in the last
 * presented frame and the one it covers now. Drawing uses the rectangle found by that collection,
 * so it has to follow it. VM_PRESENTED makes the current rectangle the old one and clears the
 * bits. Groups pass these messages on to their children, with their own transform in force during
 * collection.
 */
#include "dxdraw/sprite.h"

#include "dxdraw/draw_context.h"

namespace DxDraw {

namespace {

template <class Fn>
void ForEachChild(ssGroup& group, Fn fn) {
  // The next child is read after fn returns, so fn must leave the child alive and linked.
  for (ssView* child = group.GetFirstChild(); child; child = child->GetNext()) fn(child);
}

// The whole image as a frame, hot spot (0, 0).
SpriteFrame WholeImageFrame(const DxSurface& image, std::uint32_t spare) {
  auto w = static_cast<std::uint16_t>(image.Width()), h = static_cast<std::uint16_t>(image.AbsHeight());
  return SpriteFrame{w, h, 0, 0, RECT{0, 0, w, h}, spare};
}

}  // namespace

DxDrawView::DxDrawView() = default;

void DxDrawView::SetPosPt(const POINT* point) { SetPosF(static_cast<float>(point->x), static_cast<float>(point->y)); }

void DxDrawView::SetPos(int x, int y) {
  DrawView::SetPos(x, y);
  Invalidate(CHANGE_MOVED);
}

void DxDrawView::SetPosF(float x, float y) {
  DrawView::SetPosF(x, y);
  Invalidate(CHANGE_MOVED);
}

void DxDrawView::GetBounds(RECT* out) {
  auto x = static_cast<std::int32_t>(position[0]), y = static_cast<std::int32_t>(position[1]);
  *out = RECT{x, y, x, y};
}

// A plain view covers nothing: out keeps the empty rectangle that the collection put there.
void DxDrawView::GetDrawRect(DxScreenSurface*, RECT*) {}

void DxDrawView::Invalidate(std::uint32_t bits) { changeBits |= bits; }

void DxDrawView::SetFlag(std::uint16_t bits, int on) {
  ssView::SetFlag(bits, on);
  if (bits == VIEW_SHOWN) Invalidate(CHANGE_SHOWN);
}

void DxDrawView::AddChanged(const RECT& rect, DirtyRectList* list) { list->Add(rect); }

int DxDrawView::OnMessage(int msg, ViewParam p1, ViewParam p2) {
  switch (msg) {
    case VM_COLLECT_DIRTY: {
      auto* list = reinterpret_cast<DirtyRectList*>(p2);
      // The old place is reported so that what lay beneath is repainted. A 20×10 sprite moved from
      // (5, 5) to (8, 5) reports (5, 5, 25, 15) here and (8, 5, 28, 15) below.
      if (!IsRectEmpty(oldRect) && changeBits) AddChanged(oldRect, list);
      // Comes before GetDrawRect, which projects the position through the view's matrix.
      InheritTransform();
      SetRectEmpty(newRect);
      // Computed even when nothing changed, since Draw needs newRect whenever another view's
      // change touches this one. For a hidden sprite it stays empty, so only the old place is
      // repainted.
      GetDrawRect(reinterpret_cast<DxScreenSurface*>(p1), &newRect);
      if (!IsRectEmpty(newRect) && changeBits) AddChanged(newRect, list);
      return 1;
    }
    case VM_PRESENTED:
      oldRect = newRect;
      changeBits = 0;
      return 1;
    case VM_INVALIDATE:
      Invalidate(static_cast<std::uint32_t>(p1));
      return 1;
    case VM_ATTACHED:
      Invalidate(CHANGE_SHOWN);
      return 1;
    case VM_DETACHED:
      // The screen repaints what the leaving view covered.
      if (!IsRectEmpty(oldRect) && parent) parent->OnMessage(VM_ADD_DIRTY_RECT, reinterpret_cast<ViewParam>(&oldRect), 0);
      return 1;
    default:
      return DrawView::OnMessage(msg, p1, p2);
  }
}

void DxDrawGroup::SetPosPt(const POINT* point) { SetPosF(static_cast<float>(point->x), static_cast<float>(point->y)); }

void DxDrawGroup::SetPos(int x, int y) {
  DrawView::SetPos(x, y);
  OnMessage(VM_INVALIDATE, CHANGE_MOVED, 0);
}

void DxDrawGroup::SetPosF(float x, float y) {
  DrawView::SetPosF(x, y);
  OnMessage(VM_INVALIDATE, CHANGE_MOVED, 0);
}

void DxDrawGroup::SetFlag(std::uint16_t bits, int on) {
  ssView::SetFlag(bits, on);
  // What appears or vanishes with a group is its children, so the change is recorded in them.
  if (bits == VIEW_SHOWN) ForEachChild(*this, [](ssView* child) { child->OnMessage(VM_INVALIDATE, CHANGE_SHOWN, 0); });
}

int DxDrawGroup::OnMessage(int msg, ViewParam p1, ViewParam p2) {
  switch (msg) {
    case VM_COLLECT_DIRTY:
      // The children take over the transform while it is in force, so the message has to be sent
      // from inside this call.
      UnderTransform([&] { ForEachChild(*this, [&](ssView* child) { child->OnMessage(msg, p1, p2); }); });
      return 1;
    case VM_PRESENTED:
      ForEachChild(*this, [&](ssView* child) { child->OnMessage(msg, 0, 0); });
      return 1;
    case VM_INVALIDATE:
      ForEachChild(*this, [&](ssView* child) { child->OnMessage(msg, p1, 0); });
      return 1;
    case VM_ADD_DIRTY_RECT:
      // A group that is no longer in the tree has no screen to pass the rectangle to.
      if (parent) parent->OnMessage(msg, p1, p2);
      return 1;
    default:
      return DrawGroup::OnMessage(msg, p1, p2);
  }
}

DxSprite::DxSprite(DxSurface* image, const SpriteFrame* source, std::uint32_t drawMode) : image(image) {
  if (source) {
    frame = *source;
  } else if (image) {
    frame = WholeImageFrame(*image, 0);
  }
  params.flags = drawMode;
  params.level = 32;
  // Also records a move, so the first collection reports the sprite.
  SetPos(0, 0);
}

// The frame is kept; SetSourceRect(nullptr) makes it cover the new picture.
void DxSprite::SetImage(DxSurface* picture) {
  image = picture;
  Invalidate(CHANGE_SHOWN);
}

void DxSprite::SetSourceRect(const SpriteFrame* source) {
  if (source) {
    frame = *source;
  } else if (image) {
    // Null selects the whole image and keeps the frame's spare value. With neither a source nor an
    // image nothing changes.
    frame = WholeImageFrame(*image, frame.spare);
  } else {
    return;
  }
  OnMessage(VM_INVALIDATE, CHANGE_SHOWN, 0);
}

void DxSprite::GetSourceRect(SpriteFrame* out) const {
  if (out) *out = frame;
}

void DxSprite::GetDrawRect(DxScreenSurface*, RECT* out) {
  if (!IsShown()) return;
  std::int16_t projected[2];
  Matrix::ProjectPoint(matrix, position, projected);
  // The hot spot is the point of the frame that lands on the projected position. With the position
  // at (100, 50), hot spot (8, 4) and a 32×16 frame, the result is (92, 46, 124, 62).
  auto x = static_cast<std::int16_t>(projected[0] - frame.hotX);
  auto y = static_cast<std::int16_t>(projected[1] - frame.hotY);
  *out = RECT{x, y, x + frame.width, y + frame.height};
}

void DxSprite::Draw(DrawContext* context) {
  if (!IsShown() || !image) return;
  RECT visible;
  // The blit gets the unclipped corner and the visible part separately, so the source stays
  // aligned with the corner when only a piece is drawn.
  if (IntersectRect(visible, newRect, context->clip))
    context->target->Blt(newRect.left, newRect.top, image, &frame.source, &visible, &params);
}

void DxSprite::AddChanged(const RECT& rect, DirtyRectList* list) {
  // Narrowing holds only when content is the sole change; a sprite that also moved or was shown
  // needs its whole rectangle. With rect at (100, 50), a source starting at (10, 0) and an update
  // of (15, 5, 25, 10), the part added is (105, 55, 115, 60).
  if (changeBits == CHANGE_CONTENT && image) {
    RECT part;
    if (IntersectRect(part, image->update, frame.source)) {
      int left = rect.left + part.left - frame.source.left, top = rect.top + part.top - frame.source.top;
      list->Add(RECT{left, top, left + part.right - part.left, top + part.bottom - part.top});
      return;
    }
  }
  list->Add(rect);
}

int DxSprite::OnMessage(int msg, ViewParam p1, ViewParam p2) {
  switch (msg) {
    case VM_COLLECT_DIRTY:
      // Set before the base class runs, because that reports rectangles only when some change bit
      // is set.
      if (image && !IsRectEmpty(image->update)) changeBits |= CHANGE_CONTENT;
      return DxDrawView::OnMessage(msg, p1, p2);
    case VM_PRESENTED:
      // Cleared only now, when the collection has passed through the whole tree, so sprites
      // sharing this image have all seen the update.
      if (image) SetRectEmpty(image->update);
      return DxDrawView::OnMessage(msg, p1, p2);
    case VM_HIT_TEST: {
      if (!IsShown() || !image) return 0;
      auto* point = reinterpret_cast<POINT*>(p1);
      // The caller's point is changed in place. A miss puts it back for the next view tried; a hit
      // leaves it changed and stores this sprite through p2.
      POINT saved = *point;
      point->x -= static_cast<std::int32_t>(frame.hotX + position[0]);
      point->y -= static_cast<std::int32_t>(frame.hotY + position[1]);
      if (point->x >= 0 && point->x < frame.width && point->y >= 0 && point->y < frame.height) {
        *reinterpret_cast<ssView**>(p2) = this;
        return 1;
      }
      *point = saved;
      return 0;
    }
    default:
      return DxDrawView::OnMessage(msg, p1, p2);
  }
}

// The object is both the sprite and the picture it shows. The surface is created and image set
// before SetSourceRect(nullptr), which takes the frame's size from them.
template <class Surface>
DxSurfaceSprite<Surface>::DxSurfaceSprite(int width, int height) {
  Surface::Create(width, height);
  Surface::Fill(nullptr, 0, 0);
  image = this;
  SetSourceRect(nullptr);
  Surface::AddUpdateRect(nullptr);
}

// The last use destroys the object and gives 0. Otherwise the sprite leaves the view tree but
// lives on as a surface for its other holders: 3 uses become 2, and 2 is returned.
template <class Surface>
int DxSurfaceSprite<Surface>::DestroyFromSurface() {
  if (Surface::references < 2) {
    ssView::Destroy();
    return 0;
  }
  Detach();
  return static_cast<int>(--Surface::references);
}

// The template's members are defined in this source file, so these instantiations are what other
// files link to.
template class DxSurfaceSprite<DxSurface16>;
template class DxSurfaceSprite<DxSurface32>;

}  // namespace DxDraw

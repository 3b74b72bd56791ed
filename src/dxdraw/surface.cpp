/*
 * Reference counting, cloning, clipping and change tracking shared by the 16-bit and 32-bit
 * surfaces. The derived classes pass a pixel routine to BltWith, which cuts the rectangles before
 * calling it; their fills get a cut area from FillArea and a row order from MemoryOrderRows. What
 * was drawn is gathered in update through AddUpdateRect. A surface starts with one reference, and
 * drawing fails or does nothing until its picture has been created.
 */
#include "dxdraw/surface.h"

#include "foundation/exception.h"

namespace DxDraw {

int g_LiveSurfaceCount = 0;

DxSurface::DxSurface(int bitCount) : DxImage(bitCount) { ++g_LiveSurfaceCount; }

DxSurface::~DxSurface() { --g_LiveSurfaceCount; }

// A negative height is passed on to the picture, but the clip takes its absolute value:
// Create(640, -480) gives the clip (0, 0, 640, 480). After a failure the clip is empty.
bool DxSurface::Create(int width, int height) {
  SetRect(clip, 0, 0, width, height < 0 ? -height : height);
  if (DxImage::Create(width, height)) return true;
  SetRectEmpty(clip);
  return false;
}

int DxSurface::AddRef() { return static_cast<int>(++references); }

int DxSurface::Release() {
  if (references == 0) return 0;
  int left = static_cast<int>(--references);
  if (left == 0) delete this;
  return left;
}

DxSurface* DxSurface::Clone(int kind, const RECT* rect) {
  if (kind == 0) {
    AddRef();
    return this;
  }
  if (kind != 1 && kind != 2) return nullptr;
  DxSurface* copy = CreateSurface(BitCount());
  if (!copy) return nullptr;
  bool made = false;
  if (kind == 1) {
    made = copy->Create(Width(), Height());
  } else {
    RECT area = rect ? *rect : RECT{0, 0, Width(), AbsHeight()};
    made = copy->Create(area.right - area.left, area.bottom - area.top) &&
           copy->Blt(0, 0, this, &area, nullptr, nullptr);
  }
  // The failed copy still holds its first reference, so Release deletes it. For kind 2, an area
  // that misses the source's clip or bounds also ends here, because Blt then returns false.
  if (!made) {
    copy->Release();
    return nullptr;
  }
  return copy;
}

bool DxSurface::BltFrame(int x, int y, DxSurface* source, const SpriteFrame* frame, const RECT* clipRect,
                         const BlitParams* params) {
  return Blt(x - frame->hotX, y - frame->hotY, source, &frame->source, clipRect, params);
}

bool DxSurface::BltWith(BlitRect blitRect, int x, int y, DxSurface* source, const RECT* sourceRect,
                        const RECT* clipRect, const BlitParams* params) {
  if (!source || !IsCreated() || !source->IsCreated() || source->BitCount() != BitCount()) return false;

  RECT from = sourceRect ? *sourceRect : RECT{0, 0, source->Width(), source->AbsHeight()};
  // The source's clip may be set by its owner; its picture bounds hold in any case.
  const RECT sourceBounds{0, 0, source->Width(), source->AbsHeight()};
  if (!IntersectRect(from, from, source->clip) || !IntersectRect(from, from, sourceBounds)) return false;

  RECT to{x, y, x + (from.right - from.left), y + (from.bottom - from.top)};
  const RECT bounds{0, 0, Width(), AbsHeight()};
  // A destination wholly outside the clip counts as success with nothing to draw, so update stays
  // as it was.
  if (!IntersectRect(to, to, clipRect ? *clipRect : clip) || !IntersectRect(to, to, bounds)) return true;

  // What the clip cuts off at the left and top is skipped in the source too: with x = -10,
  // from.left = 20 and to.left = 0, reading starts at column 30.
  int sourceX = from.left + (to.left - x);
  int sourceY = from.top + (to.top - y);
  int width = to.right - to.left, height = to.bottom - to.top;
  PixelPlane target = Plane(), pixels = source->Plane(), maskPlane;
  const PixelPlane* mask = nullptr;
  if (params && params->maskImage) {
    maskPlane = params->maskImage->Plane();
    mask = &maskPlane;
  }
  // Between bottom-up pictures the rows go bottom row first (see MemoryOrderRows): each plane is
  // seen upside down, which keeps every pixel's partners. A blit within one surface keeps the
  // order, since there the order can show.
  int targetY = to.top;
  // The mask shares the source's coordinates, so it can be turned over with it only when its
  // height and direction match.
  if (target.pitch < 0 && pixels.pitch < 0 && source != this &&
      (!mask || (maskPlane.pitch < 0 && maskPlane.height == pixels.height))) {
    auto flip = [](PixelPlane& plane) {
      plane.top = ::PixelAddress(plane, 0, plane.height - 1);
      plane.pitch = -plane.pitch;
    };
    flip(target);
    flip(pixels);
    if (mask) flip(maskPlane);
    // Rows now count from the other end: in a target 100 high, rows 10 to 29 become 70 to 89, so
    // targetY is 100 - 30.
    targetY = target.height - to.bottom;
    sourceY = pixels.height - (sourceY + height);
  }
  switch (blitRect(target, to.left, targetY, pixels, sourceX, sourceY, width, height, mask, params)) {
    case BlitResult::Failed:
      return false;
    case BlitResult::NothingDrawn:
      return true;
    case BlitResult::Drawn:
      break;
  }
  AddUpdateRect(&to);
  return true;
}

bool DxSurface::Stretch(const RECT*, DxSurface*, const RECT*) { return false; }

void DxSurface::FillXYWH(int x, int y, int w, int h, std::uint32_t colour, int a) {
  RECT rect{x, y, x + w, y + h};
  Fill(&rect, colour, a);
}

void DxSurface::AddUpdateRect(const RECT* rect) {
  if (!rect) {
    SetRect(update, 0, 0, Width(), AbsHeight());
    return;
  }
  RECT grown;
  // The union is one bounding box, so two distant changes also mark what lies between them: (0, 0,
  // 10, 10) and (90, 90, 100, 100) give (0, 0, 100, 100).
  UnionRect(grown, update, *rect);
  IntersectRect(update, grown, clip);
}

bool DxSurface::FillArea(const RECT* rect, RECT& area) const {
  if (!IsCreated()) return false;
  const RECT bounds{0, 0, Width(), AbsHeight()};
  // Null takes the whole picture and ignores the clip.
  if (!rect) {
    area = bounds;
    return true;
  }
  return IntersectRect(area, *rect, clip) && IntersectRect(area, area, bounds);
}

DxSurface::RowWalk DxSurface::MemoryOrderRows(const RECT& area) const {
  if (Pitch() < 0) return RowWalk{PixelAddress(area.left, area.bottom - 1), -Pitch()};
  return RowWalk{PixelAddress(area.left, area.top), Pitch()};
}

DxSurface* CreateSurface(int bits) {
  switch (bits) {
    case 16:
      return new DxSurface16();
    case 32:
      return new DxSurface32();
    default:
      return nullptr;
  }
}

DxSurface* LoadSurfaceArchive_Dx(IArchive* archive, const char* name) {
  DxSurface* surface = CreateSurface(32);
  if (!surface->Load(archive, name)) {
    // The exception leaves this function, so the surface must be released first.
    surface->Release();
    ThrowException("dxdraw/dxdraw", __LINE__, 0, nullptr, "LoadSurfaceArchive_Dx: file not found '%s'.\n", name);
  }
  return surface;
}

}  // namespace DxDraw

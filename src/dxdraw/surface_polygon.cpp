// Texture-mapped triangles and quadrilaterals, one destination pixel at a time through the plain
// pixel routines. Nothing in the game draws them.
#include <algorithm>
#include <cstdint>

#include "dxdraw/surface.h"

namespace DxDraw {

namespace {

// One corner, pairing a place in the target with the place in the source that is drawn there.
struct Vertex {
  std::int32_t x, y;  // destination pixel
  std::int32_t u, v;  // source pixel
};

// Where the row y meets the edge p-q (half-open in y), with x, u and v in 16.16 fixed point.
bool EdgeAt(const Vertex& p, const Vertex& q, std::int32_t y, std::int64_t out[3]) {
  // An edge from y = 10 to y = 20 covers rows 10 to 19. A corner shared by two edges is thus not
  // counted twice on the way down, and horizontal edges, which would divide by zero below, are
  // left out.
  if (p.y == q.y || y < std::min(p.y, q.y) || y >= std::max(p.y, q.y)) return false;
  // The fraction of the way from p to q: for y = 15 between 10 and 20 it is 32768, one half. The
  // products below can exceed 32 bits, hence the 64-bit type.
  std::int64_t t = (static_cast<std::int64_t>(y - p.y) << 16) / (q.y - p.y);
  out[0] = (static_cast<std::int64_t>(p.x) << 16) + t * (q.x - p.x);
  out[1] = (static_cast<std::int64_t>(p.u) << 16) + t * (q.u - p.u);
  out[2] = (static_cast<std::int64_t>(p.v) << 16) + t * (q.v - p.v);
  return true;
}

// Everything that stays the same from pixel to pixel of one call. A null mask.top means that the
// routine gets no mask.
struct PixelDrawer {
  DxSurface* target;
  DxSurface* source;
  RECT clip;
  BlitRoutine routine;
  BlitParams params;
  PixelPlane mask;

  void Triangle(const Vertex (&corner)[3]) const {
    std::int32_t top = std::min({corner[0].y, corner[1].y, corner[2].y});
    std::int32_t bottom = std::max({corner[0].y, corner[1].y, corner[2].y});
    for (std::int32_t y = std::max(top, clip.top); y < std::min(bottom, clip.bottom); ++y) {
      std::int64_t ends[2][3];
      int found = 0;
      for (int e = 0; e < 3 && found < 2; ++e)
        if (EdgeAt(corner[e], corner[(e + 1) % 3], y, ends[found])) ++found;
      if (found < 2) continue;
      // The edges are met in corner order, which says nothing about left and right, so the ends
      // are sorted by x.
      if (ends[0][0] > ends[1][0]) std::swap(ends[0], ends[1]);
      std::int32_t left = static_cast<std::int32_t>(ends[0][0] >> 16);
      std::int32_t right = static_cast<std::int32_t>(ends[1][0] >> 16);
      // At least 1, since both ends can fall in the same column and the next line divides by it.
      std::int64_t span = std::max<std::int64_t>(1, right - left);
      std::int64_t du = (ends[1][1] - ends[0][1]) / span, dv = (ends[1][2] - ends[0][2]) / span;
      // The right column is left out: ends at 10.5 and 14.2 draw columns 10 to 13. Offsets count
      // from left, not from the clipped start, so clipping does not shift the texture.
      for (std::int32_t x = std::max(left, clip.left); x < std::min(right, clip.right); ++x) {
        std::int64_t u = (ends[0][1] + du * (x - left)) >> 16, v = (ends[0][2] + dv * (x - left)) >> 16;
        // Corners may name source points outside the picture, such as u equal to the width;
        // clamping repeats the border pixel instead of reading past it.
        Pixel(x, y, static_cast<int>(std::clamp<std::int64_t>(u, 0, source->Width() - 1)),
              static_cast<int>(std::clamp<std::int64_t>(v, 0, source->AbsHeight() - 1)));
      }
    }
  }

  void Pixel(int x, int y, int u, int v) const {
    const void* maskPixel = nullptr;
    if (mask.top) {
      // The mask is looked up at the source position and may be smaller than the source; pixels
      // beyond it are not drawn.
      if (u >= mask.width || v >= mask.height) return;
      maskPixel = PixelAddress(mask, u, v);
    }
    routine(target->PixelAddress(x, y), source->PixelAddress(u, v), maskPixel, 1, &params, 0, 0, 0, 1);
  }
};

// Draws count / 3 triangles over the corners listed by index; the update rectangle gets the
// bounding box of all corners.
bool DrawTriangles(DxSurface* target, DxSurface* source, const std::int16_t* sourcePoints, const std::int16_t* points,
                   int corners, const int (*triangles)[3], int triangleCount, const RECT* clipRect,
                   const BlitParams* params) {
  if (!source || !target->IsCreated() || !source->IsCreated() || source->BitCount() != target->BitCount()) return false;
  PixelDrawer drawer{target, source, {}, nullptr, {}, {}};
  bool wide = target->BitCount() == 32;
  drawer.params = wide ? PrepareBlitParams32(params) : PrepareBlitParams16(params);
  drawer.routine = TableEntry(wide ? Blit32Table : Blit16Table, drawer.params.flags);
  if (!drawer.routine) return false;
  std::uint32_t op = drawer.params.flags & kBlitOpMask;
  // Only these two operations use a mask, and it must have the target's format. For others
  // drawer.mask stays empty even if the params name an image.
  if (op == kOpRuleSoft || op == kOpRuleHard) {
    if (!drawer.params.maskImage || drawer.params.maskImage->BitCount() != target->BitCount()) return false;
    drawer.mask = drawer.params.maskImage->Plane();
  }
  const RECT bounds{0, 0, target->Width(), target->AbsHeight()};
  // Pixel checks no target bounds, so the clip is always cut to the picture here.
  if (!IntersectRect(drawer.clip, clipRect ? *clipRect : target->clip, bounds)) return true;

  Vertex vertex[4];
  RECT box{points[0], points[1], points[0], points[1]};
  for (int i = 0; i < corners; ++i) {
    vertex[i] = Vertex{points[i * 2], points[i * 2 + 1], sourcePoints[i * 2], sourcePoints[i * 2 + 1]};
    // The + 1 takes in the corner pixel itself: corners (10, 10), (20, 10) and (20, 20) give the
    // box (10, 10, 21, 21).
    box = RECT{std::min(box.left, vertex[i].x), std::min(box.top, vertex[i].y), std::max(box.right, vertex[i].x + 1),
               std::max(box.bottom, vertex[i].y + 1)};
  }
  for (int t = 0; t < triangleCount; ++t)
    drawer.Triangle({vertex[triangles[t][0]], vertex[triangles[t][1]], vertex[triangles[t][2]]});
  target->AddUpdateRect(&box);
  return true;
}

}  // namespace

bool DxSurface::DrawTriangle(DxSurface* source, const std::int16_t sourcePoints[6], const std::int16_t points[6],
                             const RECT* clipRect, const BlitParams* params) {
  static const int kOne[1][3] = {{0, 1, 2}};
  return DrawTriangles(this, source, sourcePoints, points, 3, kOne, 1, clipRect, params);
}

// The quadrilateral is split along the diagonal from corner 0 to corner 2, so the corners must
// follow its outline in order. Each half is mapped on its own, and the texture can bend at the
// diagonal.
bool DxSurface::DrawQuad(DxSurface* source, const std::int16_t sourcePoints[8], const std::int16_t points[8],
                         const RECT* clipRect, const BlitParams* params) {
  static const int kTwo[2][3] = {{0, 1, 2}, {0, 2, 3}};
  return DrawTriangles(this, source, sourcePoints, points, 4, kTwo, 2, clipRect, params);
}

}  // namespace DxDraw

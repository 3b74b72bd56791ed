// Surfaces for drawing-engine tests: made, filled by a pixel function and read back by
// picture coordinates (row 0 at the top).
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>

#include "dxdraw/surface.h"

namespace support {

inline std::uint32_t Pixel32(const DxDraw::DxImage& image, int x, int y) {
  std::uint32_t v;
  std::memcpy(&v, image.PixelAddress(x, y), 4);
  return v;
}

inline std::uint16_t Pixel16(const DxDraw::DxImage& image, int x, int y) {
  std::uint16_t v;
  std::memcpy(&v, image.PixelAddress(x, y), 2);
  return v;
}

inline void SetPixel(DxDraw::DxImage& image, int x, int y, std::uint32_t v) {
  std::memcpy(image.PixelAddress(x, y), &v, image.BitCount() / 8);
}

// A new surface of bits 16 or 32 (negative height: top-down rows) whose pixel (x, y) is fill(x, y); released by the caller.
inline DxDraw::DxSurface* MakeSurface(int bits, int width, int height,
                                      const std::function<std::uint32_t(int, int)>& fill = nullptr) {
  DxDraw::DxSurface* surface = DxDraw::CreateSurface(bits);
  surface->Create(width, height);
  if (fill)
    for (int y = 0; y < surface->AbsHeight(); ++y)
      for (int x = 0; x < surface->Width(); ++x) SetPixel(*surface, x, y, fill(x, y));
  return surface;
}

// Releases a surface at the end of a scope.
struct SurfaceRef {
  DxDraw::DxSurface* surface;
  explicit SurfaceRef(DxDraw::DxSurface* s) : surface(s) {}
  ~SurfaceRef() {
    if (surface) surface->Release();
  }
  SurfaceRef(const SurfaceRef&) = delete;
  SurfaceRef& operator=(const SurfaceRef&) = delete;
  DxDraw::DxSurface* operator->() const { return surface; }
  DxDraw::DxSurface& operator*() const { return *surface; }
  DxDraw::DxSurface* get() const { return surface; }
};

}  // namespace support

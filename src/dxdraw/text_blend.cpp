/*
 * Blends text colours into 32-bit pixels, one pixel at a time or in blocks through the AVX2 or
 * SSE2 form.
 */
#include "dxdraw/text_blend.h"

#include <algorithm>

#include "dxdraw/text_blend_forms.h"
#include "pixel/blit32_paired.h"

namespace DxDraw {

void BlendTextPixel(std::uint8_t* pixel, int a, std::uint32_t colorref, bool byTransparency) {
  const int c[3] = {static_cast<int>(colorref >> 16 & 0xFF), static_cast<int>(colorref >> 8 & 0xFF),
                    static_cast<int>(colorref & 0xFF)};
  int transparency = pixel[3];
  // A fully transparent pixel (255) takes the whole colour even at a = 1, while its transparency
  // only falls to 254.
  int w = byTransparency ? std::min(255, transparency + a) : a;
  for (int i = 0; i < 3; ++i) pixel[i] = static_cast<std::uint8_t>((pixel[i] * (255 - w) + c[i] * w) / 255);
  int opacity = ((255 - transparency) * (255 - a) + 255 * a) / 255;
  pixel[3] = static_cast<std::uint8_t>(255 - opacity);
}

void BlendTextStrokes(std::uint8_t* origin, std::ptrdiff_t pitch, int coverageStride, int width, int height,
                      const TextStroke* strokes, int count, bool byTransparency) {
  if (width <= 0 || height <= 0) return;
  auto form = HasAvx2() ? BlendTextStrokesAvx2 : BlendTextStrokesSse2;
  // Twenty strokes go in passes of 8, 8 and 4, kept in order because later strokes blend over
  // earlier ones.
  for (int first = 0; first < count; first += kTextStrokesAPass)
    form(origin, pitch, coverageStride, width, height, strokes + first, std::min(kTextStrokesAPass, count - first),
         byTransparency);
}

}  // namespace DxDraw

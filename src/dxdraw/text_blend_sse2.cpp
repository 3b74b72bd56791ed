/*
 * Instantiates the shared kernel for SSE2, where the first group loop already takes every full
 * four pixels of a row.
 */
#include "dxdraw/text_blend_forms.h"
#include "dxdraw/text_blend_kernel.h"

namespace DxDraw {

void BlendTextStrokesSse2(std::uint8_t* origin, std::ptrdiff_t pitch, int coverageStride, int width, int height,
                          const TextStroke* strokes, int count, bool byTransparency) {
  BlendStrokesWith<Sse2Text>(origin, pitch, coverageStride, width, height, strokes, count, byTransparency);
}

}  // namespace DxDraw

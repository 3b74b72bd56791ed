// Built with -mavx2; reached only through HasAvx2().
#include "dxdraw/text_blend_forms.h"
#include "dxdraw/text_blend_kernel.h"

namespace DxDraw {

void BlendTextStrokesAvx2(std::uint8_t* origin, std::ptrdiff_t pitch, int coverageStride, int width, int height,
                          const TextStroke* strokes, int count, bool byTransparency) {
  BlendStrokesWith<Avx2Text>(origin, pitch, coverageStride, width, height, strokes, count, byTransparency);
}

}  // namespace DxDraw

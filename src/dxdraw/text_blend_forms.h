// The forms behind BlendTextStrokes, one per instruction set, each taking at most
// kTextStrokesAPass strokes; BlendTextStrokes picks the widest the processor runs. Both give the
// pixels of BlendTextPixel.
#pragma once

#include "dxdraw/text_blend.h"

namespace DxDraw {

void BlendTextStrokesSse2(std::uint8_t* origin, std::ptrdiff_t pitch, int coverageStride, int width, int height,
                          const TextStroke* strokes, int count, bool byTransparency);  // four pixels a step
void BlendTextStrokesAvx2(std::uint8_t* origin, std::ptrdiff_t pitch, int coverageStride, int width, int height,
                          const TextStroke* strokes, int count, bool byTransparency);  // eight pixels a step

}  // namespace DxDraw

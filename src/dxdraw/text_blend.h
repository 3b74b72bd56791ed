// The pixel arithmetic of anti-aliased text on 32-bit surfaces (bytes blue, green, red and
// transparency, 0 opaque). All divisions truncate.
#pragma once

#include <cstddef>
#include <cstdint>

namespace DxDraw {

// Blends a COLORREF into one pixel at coverage a (1 to 255): blue, green and red become
// (d × (255 − w) + c × w) / 255 with w = a, or w = min(255, T + a) when byTransparency is set, so
// that a transparent pixel takes the full colour wherever there is coverage; the opacity
// o = 255 − T becomes (o × (255 − a) + 255 × a) / 255.
void BlendTextPixel(std::uint8_t* pixel, int a, std::uint32_t colorref, bool byTransparency);

// One coverage map of a block and its colour: the byte of the block's top-left pixel.
struct TextStroke {
  const std::uint8_t* coverage;
  std::uint32_t colorref;
};

// The most strokes one vector pass takes; BlendTextStrokes takes more in several passes.
constexpr int kTextStrokesAPass = 8;

// BlendTextPixel of each stroke in turn over a block of width × height pixels from origin (rows
// pitch bytes apart), at the coverage bytes of the stroke's map, every map coverageStride bytes a
// row; pixels of coverage 0 are left alone. Since a pixel's blend depends on that pixel alone,
// each pixel takes all its strokes in order between one load and one store.
void BlendTextStrokes(std::uint8_t* origin, std::ptrdiff_t pitch, int coverageStride, int width, int height,
                      const TextStroke* strokes, int count, bool byTransparency);

}  // namespace DxDraw

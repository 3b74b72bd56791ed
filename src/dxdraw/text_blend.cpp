#include "dxdraw/text_blend.h"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace DxDraw {

void BlendTextPixel(std::uint8_t* pixel, int a, std::uint32_t colorref, bool byTransparency) {
  const int c[3] = {static_cast<int>(colorref >> 16 & 0xFF), static_cast<int>(colorref >> 8 & 0xFF),
                    static_cast<int>(colorref & 0xFF)};
  int transparency = pixel[3];
  int w = byTransparency ? std::min(255, transparency + a) : a;
  for (int i = 0; i < 3; ++i) pixel[i] = static_cast<std::uint8_t>((pixel[i] * (255 - w) + c[i] * w) / 255);
  int opacity = ((255 - transparency) * (255 - a) + 255 * a) / 255;
  pixel[3] = static_cast<std::uint8_t>(255 - opacity);
}

#ifdef __SSE2__
namespace {

// Two pixels in 16-bit lanes, a in all four lanes of each. The opacity lane takes the colour
// formula too: with the transparency turned into opacity, a "colour" of 255 and the weight a.
// x / 255 for 16-bit x is (x × 0x8081) >> 23. Lanes of coverage 0 keep their pixel.
inline __m128i BlendTwo(__m128i pixels, __m128i a, __m128i colour, __m128i opacityLanes, bool byTransparency) {
  const __m128i full = _mm_set1_epi16(255);
  __m128i w = a;
  if (byTransparency) {
    __m128i transparency = _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels, 0xFF), 0xFF);
    w = _mm_min_epi16(full, _mm_add_epi16(transparency, a));
    w = _mm_or_si128(_mm_andnot_si128(opacityLanes, w), _mm_and_si128(opacityLanes, a));
  }
  __m128i flip = _mm_and_si128(opacityLanes, full);
  __m128i d = _mm_xor_si128(pixels, flip);
  __m128i sum = _mm_add_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(full, w)), _mm_mullo_epi16(colour, w));
  __m128i result = _mm_xor_si128(_mm_srli_epi16(_mm_mulhi_epu16(sum, _mm_set1_epi16(static_cast<short>(0x8081))), 7), flip);
  __m128i keep = _mm_cmpeq_epi16(a, _mm_setzero_si128());
  return _mm_or_si128(_mm_and_si128(keep, pixels), _mm_andnot_si128(keep, result));
}

}  // namespace
#endif

void BlendTextCoverage(std::uint8_t* origin, std::ptrdiff_t pitch, const std::uint8_t* coverage, int coverageStride,
                       int width, int height, std::uint32_t colorref, bool byTransparency) {
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128();
  const __m128i colour = _mm_setr_epi16(colorref >> 16 & 0xFF, colorref >> 8 & 0xFF, colorref & 0xFF, 255,
                                        colorref >> 16 & 0xFF, colorref >> 8 & 0xFF, colorref & 0xFF, 255);
  const __m128i opacityLanes = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
#endif
  for (int y = 0; y < height; ++y, origin += pitch, coverage += coverageStride) {
    int x = 0;
#ifdef __SSE2__
    for (; x + 4 <= width; x += 4) {
      std::uint32_t four;
      std::memcpy(&four, coverage + x, 4);
      if (four == 0) continue;
      // a0 a1 a2 a3 -> a0 × 4, a1 × 4 | a2 × 4, a3 × 4
      __m128i a = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), zero);
      a = _mm_unpacklo_epi16(a, a);
      std::uint8_t* pixels = origin + 4 * x;
      __m128i packed = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
      __m128i low = BlendTwo(_mm_unpacklo_epi8(packed, zero), _mm_unpacklo_epi32(a, a), colour, opacityLanes, byTransparency);
      __m128i high = BlendTwo(_mm_unpackhi_epi8(packed, zero), _mm_unpackhi_epi32(a, a), colour, opacityLanes, byTransparency);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), _mm_packus_epi16(low, high));
    }
#endif
    for (; x < width; ++x)
      if (coverage[x] != 0) BlendTextPixel(origin + 4 * x, coverage[x], colorref, byTransparency);
  }
}

}  // namespace DxDraw

// BlendTextStrokes written once over the vector operations of pixel/simd_lanes.h, for the files
// that build it for one instruction set each (text_blend_sse2.cpp, text_blend_avx2.cpp).
//
// Each pixel's four bytes widen to 16-bit words. While a group of pixels takes its strokes, the
// transparency word is held as opacity (255 − T), so that it follows the colour formula too: a
// "colour" of 255 at the weight a. x / 255 for 16-bit x is (x × 0x8081) >> 23.
#pragma once

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "dxdraw/text_blend.h"
#include "pixel/simd_lanes.h"

namespace {

// What the text blend needs beyond the shared lanes: the division and the coverage widening.
struct Sse2Text : Sse2 {
  using Coverage = std::uint32_t;  // a byte a pixel
  static R Set64(std::uint64_t v) { return _mm_set1_epi64x(static_cast<long long>(v)); }
  static R Div255(R v) { return _mm_srli_epi16(_mm_mulhi_epu16(v, _mm_set1_epi16(static_cast<short>(0x8081))), 7); }
  // a0 a1 a2 a3 -> each a in the four words of its pixel, in the order of Lo and Hi.
  static void Widen(Coverage bytes, R& lo, R& hi) {
    R a = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(bytes)), _mm_setzero_si128());
    a = _mm_unpacklo_epi16(a, a);
    lo = _mm_unpacklo_epi32(a, a);
    hi = _mm_unpackhi_epi32(a, a);
  }
  // The first n (1 to 3) pixels, the other lanes 0; and back.
  static R LoadPart(const std::uint8_t* p, int n) {
    R v = n == 1 ? _mm_cvtsi32_si128(Load32(p)) : _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    return n == 3 ? _mm_unpacklo_epi64(v, _mm_cvtsi32_si128(Load32(p + 8))) : v;
  }
  static void StorePart(std::uint8_t* p, R v, int n) {
    if (n == 1) return Store32(p, _mm_cvtsi128_si32(v));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
    if (n == 3) Store32(p + 8, _mm_cvtsi128_si32(_mm_srli_si128(v, 8)));
  }

 private:
  static int Load32(const std::uint8_t* p) {
    int v;
    std::memcpy(&v, p, 4);
    return v;
  }
  static void Store32(std::uint8_t* p, int v) { std::memcpy(p, &v, 4); }
};

#ifdef __AVX2__
struct Avx2Text : Avx2 {
  using Coverage = std::uint64_t;
  static R Set64(std::uint64_t v) { return _mm256_set1_epi64x(static_cast<long long>(v)); }
  static R Div255(R v) {
    return _mm256_srli_epi16(_mm256_mulhi_epu16(v, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
  }
  // Lo holds pixels 0, 1 | 4, 5 and Hi 2, 3 | 6, 7 (the unpacks work within each 128-bit half).
  static void Widen(Coverage bytes, R& lo, R& hi) {
    constexpr char z = -1;  // a zero byte
    R all = _mm256_set1_epi64x(static_cast<long long>(bytes));
    lo = _mm256_shuffle_epi8(all, _mm256_setr_epi8(0, z, 0, z, 0, z, 0, z, 1, z, 1, z, 1, z, 1, z,  //
                                                   4, z, 4, z, 4, z, 4, z, 5, z, 5, z, 5, z, 5, z));
    hi = _mm256_shuffle_epi8(all, _mm256_setr_epi8(2, z, 2, z, 2, z, 2, z, 3, z, 3, z, 3, z, 3, z,  //
                                                   6, z, 6, z, 6, z, 6, z, 7, z, 7, z, 7, z, 7, z));
  }
};
#endif

template <class V, bool ByTransparency>
class StrokeBlender {
 public:
  using R = typename V::R;
  using Coverage = typename V::Coverage;

  StrokeBlender(const DxDraw::TextStroke* strokes, int count) : count_(count) {
    for (int s = 0; s < count; ++s) {
      std::uint32_t c = strokes[s].colorref;
      colours_[s] = V::Set64(std::uint64_t{c >> 16 & 0xFF} | std::uint64_t{c >> 8 & 0xFF} << 16 |
                             std::uint64_t{c & 0xFF} << 32 | std::uint64_t{255} << 48);
      colours255_[s] = V::Mul(colours_[s], full_);
    }
  }

  // The strokes over V::kPixels pixels, the coverage of stroke s in bytes[s].
  R Group(R packed, const Coverage* bytes) const {
    R lo = V::Xor(V::Lo(packed), opacityWord_), hi = V::Xor(V::Hi(packed), opacityWord_);
    for (int s = 0; s < count_; ++s) {
      R aLo, aHi;
      V::Widen(bytes[s], aLo, aHi);
      lo = Blend(lo, aLo, s);
      hi = Blend(hi, aHi, s);
    }
    return V::Pack(V::Xor(lo, opacityWord_), V::Xor(hi, opacityWord_));
  }

 private:
  // One stroke over pixels whose transparency word holds opacity o. With u = 255 − w (the
  // opacity word: w = a), d × u + c × (255 − u) is c × 255 + (d − c) × u, which lies in 0 to
  // 65025, so 16-bit words give it exactly even though (d − c) × u alone may not fit. For the
  // colour, u = 255 − min(255, T + a) = max(0, o − a); a of 0 gives u = 255 and keeps the pixel.
  R Blend(R d, R a, int s) const {
    R u;
    if constexpr (ByTransparency) {
      u = V::SubSat16(V::Or(V::SpreadWord3(d), opacityWord_), a);  // the opacity word: 255 − a
      u = V::Or(u, V::And(V::Eq16(a, V::Zero()), full_));
    } else {
      u = V::Sub(full_, a);
    }
    return V::Div255(V::Add(colours255_[s], V::Mul(V::Sub(d, colours_[s]), u)));
  }

  int count_;
  R full_ = V::Set16(255);
  R opacityWord_ = V::Set64(std::uint64_t{255} << 48);  // 255 in each pixel's transparency word
  R colours_[DxDraw::kTextStrokesAPass];
  R colours255_[DxDraw::kTextStrokesAPass];
};

// Four pixels at a time while they last, then the last one to three through partial loads and
// stores; the wide form runs its own groups first. Pixels of a group whose strokes all have
// coverage 0 are not touched.
template <class V, bool ByTransparency>
void BlendStrokes(std::uint8_t* origin, std::ptrdiff_t pitch, int coverageStride, int width, int height,
                  const DxDraw::TextStroke* strokes, int count) {
  const StrokeBlender<V, ByTransparency> wide(strokes, count);
  const StrokeBlender<Sse2Text, ByTransparency> narrow(strokes, count);
  const std::uint8_t* rows[DxDraw::kTextStrokesAPass];
  for (int s = 0; s < count; ++s) rows[s] = strokes[s].coverage;
  auto gather = [&](auto* bytes, int x, int pixels) {
    using Coverage = std::remove_reference_t<decltype(*bytes)>;
    Coverage any = 0;
    for (int s = 0; s < count; ++s) {
      if (pixels == static_cast<int>(sizeof(Coverage))) {
        std::memcpy(&bytes[s], rows[s] + x, sizeof(Coverage));
      } else {
        bytes[s] = 0;
        for (int i = 0; i < pixels; ++i) bytes[s] |= Coverage{rows[s][x + i]} << 8 * i;
      }
      any |= bytes[s];
    }
    return any != 0;
  };
  typename V::Coverage wideBytes[DxDraw::kTextStrokesAPass];
  Sse2Text::Coverage narrowBytes[DxDraw::kTextStrokesAPass];
  // A row's work outlasts what the processor looks ahead, so rows out of the cache would be
  // fetched one after another: ask for every line of the block first (the last step clamped to
  // the row's last byte, whose line a row starting mid-line would miss).
  for (int y = 0; y < height; ++y)
    for (int b = 0; b < 4 * width + 63; b += 64)
      _mm_prefetch(reinterpret_cast<const char*>(origin + y * pitch + std::min(b, 4 * width - 1)), _MM_HINT_T0);
  for (int y = 0; y < height; ++y, origin += pitch) {
    int x = 0;
    for (; x + V::kPixels <= width; x += V::kPixels)
      if (gather(wideBytes, x, V::kPixels)) V::Store(origin + 4 * x, wide.Group(V::Load(origin + 4 * x), wideBytes));
    for (; x + 4 <= width; x += 4)
      if (gather(narrowBytes, x, 4)) Sse2Text::Store(origin + 4 * x, narrow.Group(Sse2Text::Load(origin + 4 * x), narrowBytes));
    if (int rest = width - x; rest > 0 && gather(narrowBytes, x, rest))
      Sse2Text::StorePart(origin + 4 * x, narrow.Group(Sse2Text::LoadPart(origin + 4 * x, rest), narrowBytes), rest);
    for (int s = 0; s < count; ++s) rows[s] += coverageStride;
  }
}

// The entry of one instruction set.
template <class V>
void BlendStrokesWith(std::uint8_t* origin, std::ptrdiff_t pitch, int coverageStride, int width, int height,
                      const DxDraw::TextStroke* strokes, int count, bool byTransparency) {
  if (byTransparency) BlendStrokes<V, true>(origin, pitch, coverageStride, width, height, strokes, count);
  else BlendStrokes<V, false>(origin, pitch, coverageStride, width, height, strokes, count);
}

}  // namespace

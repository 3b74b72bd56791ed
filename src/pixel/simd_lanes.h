// The vector operations the paired 32-bit routines are written in, for SSE2 (four pixels, and a
// pair through 64-bit loads and stores) and AVX2 (eight pixels). Each pixel's four bytes widen to
// four 16-bit words; every operation works lane by lane, so a pixel never mixes with another.
// Internal to the files that include it: each gets its own copy, built for its own instruction set.
#pragma once

#include <immintrin.h>

#include <cstdint>

namespace {

enum class Bits { None, All, Some };

struct Sse2 {
  using R = __m128i;
  using Lanes = Sse2;  // the type whose constants this one uses
  static constexpr int kPixels = 4;
  static R Load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }
  static void Store(void* p, R v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
  static R Zero() { return _mm_setzero_si128(); }
  static R Set16(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
  static R Set32(std::uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
  static R Lo(R v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
  static R Hi(R v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
  static R Pack(R lo, R hi) { return _mm_packus_epi16(lo, hi); }
  static R Mul(R a, R b) { return _mm_mullo_epi16(a, b); }
  static R Add(R a, R b) { return _mm_add_epi16(a, b); }
  static R Sub(R a, R b) { return _mm_sub_epi16(a, b); }
  static R SubSat16(R a, R b) { return _mm_subs_epu16(a, b); }
  static R AddSat8(R a, R b) { return _mm_adds_epu8(a, b); }
  static R SubSat8(R a, R b) { return _mm_subs_epu8(a, b); }
  static R Min16(R a, R b) { return _mm_min_epi16(a, b); }
  static R Max16(R a, R b) { return _mm_max_epi16(a, b); }
  static R Eq16(R a, R b) { return _mm_cmpeq_epi16(a, b); }
#ifdef __SSE4_1__
  // Whether the bits of `bits` are all clear in v, all set, or some of each.
  static Bits Test(R v, R bits) {
    if (_mm_testnzc_si128(v, bits)) return Bits::Some;
    return _mm_testz_si128(v, bits) ? Bits::None : Bits::All;
  }
#endif
  static R Shr8(R v) { return _mm_srli_epi16(v, 8); }
  static R Shl8(R v) { return _mm_slli_epi16(v, 8); }
  static R And(R a, R b) { return _mm_and_si128(a, b); }
  static R AndNot(R notThis, R b) { return _mm_andnot_si128(notThis, b); }
  static R Or(R a, R b) { return _mm_or_si128(a, b); }
  static R Xor(R a, R b) { return _mm_xor_si128(a, b); }
  // Word 3 (T) or word 0 (blue) of each pixel into all four of its words: one byte shuffle where
  // the instruction set has it, else two word shuffles.
#ifdef __SSSE3__
  static R SpreadWord3(R v) { return _mm_shuffle_epi8(v, _mm_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15)); }
  static R SpreadWord0(R v) { return _mm_shuffle_epi8(v, _mm_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 8, 9, 8, 9, 8, 9, 8, 9)); }
#else
  static R SpreadWord3(R v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xff), 0xff); }
  static R SpreadWord0(R v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0x00), 0x00); }
#endif
};

// One pair of pixels in the low half of an SSE2 register.
struct Sse2Pair : Sse2 {
  static constexpr int kPixels = 2;
  static R Load(const void* p) { return _mm_loadl_epi64(static_cast<const __m128i*>(p)); }
  static void Store(void* p, R v) { _mm_storel_epi64(static_cast<__m128i*>(p), v); }
#ifdef __SSE4_1__
  static Bits Test(R v, R bits) { return Sse2::Test(v, _mm_move_epi64(bits)); }  // the low half only
#endif
};

#ifdef __AVX2__
struct Avx2 {
  using R = __m256i;
  using Lanes = Avx2;
  static constexpr int kPixels = 8;
  static R Load(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }
  static void Store(void* p, R v) { _mm256_storeu_si256(static_cast<__m256i*>(p), v); }
  static R Zero() { return _mm256_setzero_si256(); }
  static R Set16(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
  static R Set32(std::uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
  static R Lo(R v) { return _mm256_unpacklo_epi8(v, _mm256_setzero_si256()); }
  static R Hi(R v) { return _mm256_unpackhi_epi8(v, _mm256_setzero_si256()); }
  static R Pack(R lo, R hi) { return _mm256_packus_epi16(lo, hi); }
  static R Mul(R a, R b) { return _mm256_mullo_epi16(a, b); }
  static R Add(R a, R b) { return _mm256_add_epi16(a, b); }
  static R Sub(R a, R b) { return _mm256_sub_epi16(a, b); }
  static R SubSat16(R a, R b) { return _mm256_subs_epu16(a, b); }
  static R AddSat8(R a, R b) { return _mm256_adds_epu8(a, b); }
  static R SubSat8(R a, R b) { return _mm256_subs_epu8(a, b); }
  static R Min16(R a, R b) { return _mm256_min_epi16(a, b); }
  static R Max16(R a, R b) { return _mm256_max_epi16(a, b); }
  static R Eq16(R a, R b) { return _mm256_cmpeq_epi16(a, b); }
  static Bits Test(R v, R bits) {  // as Sse2::Test
    if (_mm256_testnzc_si256(v, bits)) return Bits::Some;
    return _mm256_testz_si256(v, bits) ? Bits::None : Bits::All;
  }
  static R Shr8(R v) { return _mm256_srli_epi16(v, 8); }
  static R Shl8(R v) { return _mm256_slli_epi16(v, 8); }
  static R And(R a, R b) { return _mm256_and_si256(a, b); }
  static R AndNot(R notThis, R b) { return _mm256_andnot_si256(notThis, b); }
  static R Or(R a, R b) { return _mm256_or_si256(a, b); }
  static R Xor(R a, R b) { return _mm256_xor_si256(a, b); }
  static R SpreadWord3(R v) {
    return _mm256_shuffle_epi8(v, _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6, 7,
                                                   6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15));
  }
  static R SpreadWord0(R v) {
    return _mm256_shuffle_epi8(v, _mm256_setr_epi8(0, 1, 0, 1, 0, 1, 0, 1, 8, 9, 8, 9, 8, 9, 8, 9, 0, 1, 0, 1, 0, 1,
                                                   0, 1, 8, 9, 8, 9, 8, 9, 8, 9));
  }
};
#endif

}  // namespace

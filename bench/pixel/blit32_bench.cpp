// The 32-bit blits and fills the game runs every frame, each timed in alternation with its peer:
// memcpy and memset, and pixman's OVER (premultiplied a8r8g8b8, alone and with a solid mask).
// Two kinds of pictures: 800 x 600 of uniformly random pixels, where no run of pixels is wholly
// opaque or invisible, and layers shaped like the game's (character layer, message window, text
// layer) drawn onto an opaque 800 x 600 background. After the runs it prints each ratio to its
// peer and the goal it is held to.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "game_pictures.h"
#include "interleaved.h"
#include "pixel/blit32_paired.h"
#include "pixel/blit_dispatch.h"
#include "pixel/fill32.h"

namespace {

using interleaved::PrintRatio;
using interleaved::Versus;

// Times pairs of callables: a pair function builds its pictures untimed, wraps our routine and its
// peer, and hands both to Versus. Versus files the fastest times under the pair's name, and main
// looks them up by that same name once the runs are over, so the string in a registration and the
// one in PrintRatio must match. A Layer owns the pixels, while the plane views, pixman images and
// callables only point into it, so it has to be built before them and outlive them.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr std::size_t kPixels = std::size_t{kWidth} * kHeight;

std::vector<std::uint32_t> RandomPixels(std::uint32_t seed) {
  std::vector<std::uint32_t> pixels(kPixels);
  // A fixed seed gives the same picture on each run, so timings from separate runs compare. The
  // top byte is random too, so only about one pixel in 256 has T = 0.
  std::mt19937 rng(seed);
  for (auto& p : pixels) p = rng();
  return pixels;
}

// The same pixels as pixman reads them: alpha = 255 - T, colours premultiplied by it.
std::vector<std::uint32_t> Premultiplied(const std::vector<std::uint32_t>& pixels) {
  std::vector<std::uint32_t> out(pixels.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // T = 0 gives alpha 255 and leaves the colours unchanged; T = 255 gives a pixel of all zero
    // bits.
    std::uint32_t a = 255 - (pixels[i] >> 24), v = a << 24;
    // Adding 127 before the division rounds to nearest. With T = 96, alpha is 159 and a colour
    // byte of 200 becomes (31800 + 127) / 255 = 125. The division binds before the last shift, so
    // each result stays within its own byte.
    for (int shift = 0; shift < 24; shift += 8) v |= ((pixels[i] >> shift & 0xff) * a + 127) / 255 << shift;
    out[i] = v;
  }
  return out;
}

// A picture for our routines and its twin for pixman, and a destination for each.
struct Layer {
  int width, height, x, y;
  // The order of these members matters: `theirs` is computed from `ours`, which has already taken
  // over the constructor's pixels by then. The parameter itself is moved from and must not be read
  // there.
  std::vector<std::uint32_t> ours, theirs;
  std::vector<std::uint32_t> ourDst = game_pictures::Layer(kWidth, kHeight, 9, game_pictures::Opaque);
  // Copied after ourDst is filled, so both sides start on the same background. Neither is restored
  // between iterations; later runs draw over what earlier ones left.
  std::vector<std::uint32_t> theirDst = ourDst;
  Layer(int w, int h, int atX, int atY, std::vector<std::uint32_t> pixels, bool premultiply)
      : width(w), height(h), x(atX), y(atY), ours(std::move(pixels)), theirs(premultiply ? Premultiplied(ours) : ours) {}
};

// Not premultiplied: pixman gets the raw words and reads the top byte as alpha where we read it as
// T. The two results differ, but that byte is uniformly random under either reading, so both sides
// meet the same mix of values.
Layer RandomLayer() { return {kWidth, kHeight, 0, 0, RandomPixels(1), false}; }

// A shaped layer at its place in the game's picture.
Layer Shaped(int w, int h, int x, int y, game_pictures::Shape shape) {
  // The seed differs from the background's 9, so the layer's colours are not those it is drawn
  // over.
  return {w, h, x, y, game_pictures::Layer(w, h, 3, shape), true};
}
Layer CharacterLayer() { return Shaped(300, 600, 250, 0, game_pictures::CharacterLayer); }
Layer MessageWindow() { return Shaped(760, 150, 20, 430, game_pictures::MessageWindow); }
Layer TextLayer() { return Shaped(700, 120, 50, 450, game_pictures::TextLayer); }

// A view without ownership; the row stride is in bytes, 3200 for a width of 800. The vector must
// not be resized or destroyed while the plane is in use.
PixelPlane Plane(std::vector<std::uint32_t>& v, int w, int h) { return {v.data(), std::ptrdiff_t{w} * 4, w, h, 32}; }

// Our blit with the given draw mode, plain (-M) or MMX form.
std::function<void()> OurBlit(Layer& l, std::uint32_t flags, int level, int useMmx) {
  // The layer is captured by reference and the settings by value, so the returned function may be
  // used only while the layer lives.
  return [&l, flags, level, useMmx] {
    BlitParams params;
    params.flags = flags;
    params.level = level;
    // The flag is global, so it is put back after each call and one pair's choice of form does not
    // leak into the next.
    int saved = g_UseMmx;
    g_UseMmx = useMmx;
    Blit32Rect(Plane(l.ourDst, kWidth, kHeight), l.x, l.y, Plane(l.ours, l.width, l.height), 0, 0, l.width, l.height,
               nullptr, &params);
    g_UseMmx = saved;
  };
}

// pixman's OVER of the layer; with a level, through a solid mask of level / 256. `format` is
// a8r8g8b8, or x8r8g8b8 for blends that ignore the transparency byte.
struct PixmanOver {
  pixman_image_t *src, *dst, *mask = nullptr;
  Layer& l;
  PixmanOver(Layer& layer, int level, pixman_format_code_t format) : l(layer) {
    // pixman works directly on these buffers and does not copy them; strides are in bytes.
    src = pixman_image_create_bits(format, l.width, l.height, l.theirs.data(), l.width * 4);
    dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, l.theirDst.data(), kWidth * 4);
    if (level > 0) {
      // pixman colour channels have 16 bits: level 128 becomes 0x8000, about one half. The level
      // must stay below 256, since 256 * 256 would wrap to 0. Only the mask's alpha scales the
      // source, so its colours can be zero.
      pixman_color_t solid = {0, 0, 0, std::uint16_t(level * 256)};
      mask = pixman_image_create_solid_fill(&solid);
    }
  }
  ~PixmanOver() {
    if (mask) pixman_image_unref(mask);
    pixman_image_unref(dst);
    pixman_image_unref(src);
  }
  void operator()() const {
    pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, 0, 0, 0, 0, l.x, l.y, l.width, l.height);
  }
};

// Our blit against pixman's OVER of the same layer.
void VersusPixman(benchmark::State& state, const char* name, Layer (*make)(), std::uint32_t flags, int level,
                  int useMmx) {
  Layer layer = make();
  // Without the source transparency flag the level alone sets the blend, so pixman must ignore the
  // top byte as well, which the x8r8g8b8 format does.
  bool levelOnly = (flags & kBlitOpMask) == kOpBlendLevel && !(flags & kBlitSourceTransparency);
  // Only the level blend passes its level on. For brightness at 384 pixman gets 0, hence no mask
  // and a plain OVER.
  PixmanOver over(layer, (flags & kBlitOpMask) == kOpBlendLevel ? level : 0, levelOnly ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8);
  // The lambda refers to `over` instead of handing it over by value: std::function would copy it,
  // and each copy's destructor would release the same pixman images again.
  Versus(state, name, OurBlit(layer, flags, level, useMmx), [&] { over(); });
}

// Our blit against a memcpy of the same bytes.
void VersusMemcpy(benchmark::State& state, const char* name, std::uint32_t flags, int level) {
  Layer layer = RandomLayer();
  // Filling the vector with zeros touches its memory before the first timed copy.
  std::vector<std::uint32_t> to(kPixels);
  Versus(state, name, OurBlit(layer, flags, level, 1), [&] { std::memcpy(to.data(), layer.ours.data(), kPixels * 4); });
}

void BM_FillVersusMemset(benchmark::State& state) {
  std::vector<std::uint32_t> ours(kPixels), theirs(kPixels);
  // Both sides write 1,920,000 bytes. The fill's word is not one repeated byte, so memset writes a
  // similar pattern, not the same one.
  Versus(
      state, "fill", [&] { FillPixels32(ours.data(), kWidth, kWidth * 4, 0x805a5a5a, kHeight); },
      [&] { std::memset(theirs.data(), 0x5a, kPixels * 4); });
}

// The AVX2 form's routine against the SSE2 form's, to show what the wider vectors gain.
void Avx2VersusSse2(benchmark::State& state, const char* name, Layer (*make)(), std::uint32_t flags, int level) {
  // Checked before the AVX2 table is used, as its instructions would fault on a processor without
  // them. A skipped pair never reaches Versus, so the summary prints no line for it.
  if (!HasAvx2()) {
    state.SkipWithError("no AVX2 on this processor");
    return;
  }
  Layer layer = make();
  BlitParams given;
  given.flags = flags;
  given.level = level;
  // Prepared once, outside the timed part, because the row routines are called directly here and
  // not through Blit32Rect.
  BlitParams params = PrepareBlitParams32(&given);
  // Both forms draw into the same ourDst with the same parameters, so only the table differs. The
  // table is held by reference, which works because the tables passed in outlive the call.
  auto form = [&](const BlitTable& table) {
    return [&layer, &table, &params] {
      // Nothing here clips, so the layer must lie wholly within the 800 x 600 destination. The
      // character layer at (250, 0) starts at element 250 and ends at column 550.
      auto* dst = &layer.ourDst[std::size_t(layer.y) * kWidth + layer.x];
      TableEntry(table, params.flags)(dst, layer.ours.data(), nullptr, layer.width, &params, kWidth * 4,
                                      layer.width * 4, 0, layer.height);
    };
  };
  // AVX2 takes the place of "ours", so a ratio below 1 means that the wider vectors are faster.
  Versus(state, name, form(Blit32PairedAvx2Table), form(Blit32PairedSse2Table));
}

constexpr std::uint32_t kCopyT = kOpCopy | kBlitSourceTransparency;
constexpr std::uint32_t kBlendT = kOpBlendLevel | kBlitSourceTransparency;

using interleaved::Repeated;
// Repeated is needed on each pair, as it switches on manual time, which Versus reports through
// SetIterationTime.
BENCHMARK_CAPTURE(VersusMemcpy, Copy, "copy", kOpCopy, 0)->Apply(Repeated);
BENCHMARK(BM_FillVersusMemset)->Apply(Repeated);
// The last argument goes to g_UseMmx: 1 here, 0 in the "plain" pairs further down.
BENCHMARK_CAPTURE(VersusPixman, RandomCopyT, "random copyT", RandomLayer, kCopyT, 0, 1)->Apply(Repeated);
BENCHMARK_CAPTURE(VersusPixman, RandomBlend128, "random blend128", RandomLayer, kOpBlendLevel, 128, 1)->Apply(Repeated);
BENCHMARK_CAPTURE(VersusMemcpy, RandomBrightness128, "random brightness128", kOpBrightness, 128)->Apply(Repeated);
BENCHMARK_CAPTURE(VersusPixman, RandomBrightness384T, "random brightness384T", RandomLayer, kOpBrightness | kBlitSourceTransparency, 384, 1)->Apply(Repeated);
BENCHMARK_CAPTURE(VersusPixman, CharacterCopyT, "character copyT", CharacterLayer, kCopyT, 0, 1)->Apply(Repeated);
BENCHMARK_CAPTURE(VersusPixman, CharacterBlendT, "character blendT", CharacterLayer, kBlendT, 128, 1)->Apply(Repeated);
BENCHMARK_CAPTURE(VersusPixman, WindowCopyT, "window copyT", MessageWindow, kCopyT, 0, 1)->Apply(Repeated);
BENCHMARK_CAPTURE(VersusPixman, WindowBlendT, "window blendT", MessageWindow, kBlendT, 128, 1)->Apply(Repeated);
BENCHMARK_CAPTURE(VersusPixman, TextCopyT, "text copyT", TextLayer, kCopyT, 0, 1)->Apply(Repeated);
BENCHMARK_CAPTURE(VersusPixman, TextBlendT, "text blendT", TextLayer, kBlendT, 128, 1)->Apply(Repeated);
BENCHMARK_CAPTURE(VersusPixman, PlainRandomCopyT, "plain random copyT", RandomLayer, kCopyT, 0, 0)->Apply(Repeated);
BENCHMARK_CAPTURE(VersusPixman, PlainRandomBlend128, "plain random blend128", RandomLayer, kOpBlendLevel, 128, 0)->Apply(Repeated);
BENCHMARK_CAPTURE(VersusPixman, PlainCharacterCopyT, "plain character copyT", CharacterLayer, kCopyT, 0, 0)->Apply(Repeated);
BENCHMARK_CAPTURE(VersusPixman, PlainCharacterBlendT, "plain character blendT", CharacterLayer, kBlendT, 128, 0)->Apply(Repeated);
BENCHMARK_CAPTURE(VersusPixman, PlainWindowCopyT, "plain window copyT", MessageWindow, kCopyT, 0, 0)->Apply(Repeated);
BENCHMARK_CAPTURE(VersusPixman, PlainWindowBlendT, "plain window blendT", MessageWindow, kBlendT, 128, 0)->Apply(Repeated);
BENCHMARK_CAPTURE(VersusPixman, PlainTextCopyT, "plain text copyT", TextLayer, kCopyT, 0, 0)->Apply(Repeated);
BENCHMARK_CAPTURE(VersusPixman, PlainTextBlendT, "plain text blendT", TextLayer, kBlendT, 128, 0)->Apply(Repeated);
BENCHMARK_CAPTURE(Avx2VersusSse2, RandomCopyT, "avx2 random copyT", RandomLayer, kCopyT, 0)->Apply(Repeated);
BENCHMARK_CAPTURE(Avx2VersusSse2, RandomBlend128, "avx2 random blend128", RandomLayer, kOpBlendLevel, 128)->Apply(Repeated);
BENCHMARK_CAPTURE(Avx2VersusSse2, CharacterCopyT, "avx2 character copyT", CharacterLayer, kCopyT, 0)->Apply(Repeated);

}  // namespace

int main(int argc, char** argv) {
  // Takes the library's own options out of argv, so it must come before the run. Pairs left out by
  // a filter have no stored result and drop out of the summary.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::printf("\nFastest time of each and its ratio to the peer timed beside it:\n");
  // With a goal of 1.1, a ratio of 1.05 prints "met" and 1.2 prints "MISSED". The exit code is 0
  // either way.
  PrintRatio("op 0 copy, 800 x 600", "copy", "memcpy", 1.1);
  PrintRatio("FillRect32, 800 x 600", "fill", "memset", 1.1);
  PrintRatio("op 0 with 0x10000, random", "random copyT", "pixman OVER", 0.8);
  PrintRatio("op 2 at 128, random", "random blend128", "pixman OVER x8r8g8b8 + mask", 0.8);
  // A goal of 0 prints the ratio without judging it.
  PrintRatio("op 1 at 128, random", "random brightness128", "memcpy", 0);
  PrintRatio("op 1 at 384 with 0x10000, random", "random brightness384T", "pixman OVER", 0);
  PrintRatio("op 0 with 0x10000, character layer", "character copyT", "pixman OVER", 0.8);
  PrintRatio("op 2 at 128 with 0x10000, character layer", "character blendT", "pixman OVER + mask", 0);
  PrintRatio("op 0 with 0x10000, message window", "window copyT", "pixman OVER", 0);
  PrintRatio("op 2 at 128 with 0x10000, message window", "window blendT", "pixman OVER + mask", 0);
  PrintRatio("op 0 with 0x10000, text layer", "text copyT", "pixman OVER", 0);
  PrintRatio("op 2 at 128 with 0x10000, text layer", "text blendT", "pixman OVER + mask", 0);
  PrintRatio("plain (-M) op 0 with 0x10000, random", "plain random copyT", "pixman OVER", 0);
  PrintRatio("plain (-M) op 2 at 128, random", "plain random blend128", "pixman OVER x8r8g8b8 + mask", 0);
  PrintRatio("plain (-M) op 0 with 0x10000, character", "plain character copyT", "pixman OVER", 0);
  PrintRatio("plain (-M) op 2 at 128 with 0x10000, character", "plain character blendT", "pixman OVER + mask", 0);
  PrintRatio("plain (-M) op 0 with 0x10000, window", "plain window copyT", "pixman OVER", 0);
  PrintRatio("plain (-M) op 2 at 128 with 0x10000, window", "plain window blendT", "pixman OVER + mask", 0);
  PrintRatio("plain (-M) op 0 with 0x10000, text", "plain text copyT", "pixman OVER", 0);
  PrintRatio("plain (-M) op 2 at 128 with 0x10000, text", "plain text blendT", "pixman OVER + mask", 0);
  PrintRatio("AVX2 op 0 with 0x10000, random", "avx2 random copyT", "SSE2 form", 0);
  PrintRatio("AVX2 op 2 at 128, random", "avx2 random blend128", "SSE2 form", 0);
  PrintRatio("AVX2 op 0 with 0x10000, character layer", "avx2 character copyT", "SSE2 form", 0);
  benchmark::Shutdown();
  return 0;
}

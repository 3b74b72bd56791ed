// The 32-bit blits and fills the game runs every frame, on 800 x 600 pixels, beside their peers in
// the same run: memcpy and memset, and pixman's OVER of a8r8g8b8 (alone and with a solid mask).
// After the runs it prints each ratio to its peer and the goal it is held to.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "pixel/blit32_paired.h"
#include "pixel/blit_dispatch.h"
#include "pixel/fill32.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr std::size_t kPixels = std::size_t{kWidth} * kHeight;

// Picture pixels with every transparency, so that no run of pixels is wholly opaque or invisible.
std::vector<std::uint32_t> RandomPixels(std::uint32_t seed) {
  std::vector<std::uint32_t> pixels(kPixels);
  std::mt19937 rng(seed);
  for (auto& p : pixels) p = rng();
  return pixels;
}

struct Pictures {
  std::vector<std::uint32_t> src = RandomPixels(1), dst = RandomPixels(2);
  PixelPlane Plane(std::vector<std::uint32_t>& v) { return {v.data(), kWidth * 4, kWidth, kHeight, 32}; }
};

void Blit(benchmark::State& state, std::uint32_t flags, int level, int useMmx) {
  Pictures p;
  PixelPlane dst = p.Plane(p.dst), src = p.Plane(p.src);
  BlitParams params;
  params.flags = flags;
  params.level = level;
  int saved = g_UseMmx;
  g_UseMmx = useMmx;
  for (auto _ : state) {
    Blit32Rect(dst, 0, 0, src, 0, 0, kWidth, kHeight, nullptr, &params);
    benchmark::ClobberMemory();
  }
  g_UseMmx = saved;
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kPixels) * 4);
}

// One form's routine on its own, to show what the wider vectors gain.
void Form(benchmark::State& state, const BlitTable* table, std::uint32_t flags, int level) {
  if (table == &Blit32PairedAvx2Table && !HasAvx2()) {
    state.SkipWithError("no AVX2 on this processor");
    return;
  }
  Pictures p;
  BlitParams given;
  given.flags = flags;
  given.level = level;
  BlitParams params = PrepareBlitParams32(&given);
  for (auto _ : state) {
    TableEntry(*table, flags)(p.dst.data(), p.src.data(), nullptr, kWidth, &params, kWidth * 4, kWidth * 4, 0, kHeight);
    benchmark::ClobberMemory();
  }
}

void BM_Memcpy(benchmark::State& state) {
  Pictures p;
  for (auto _ : state) {
    std::memcpy(p.dst.data(), p.src.data(), kPixels * 4);
    benchmark::ClobberMemory();
  }
}

void BM_Memset(benchmark::State& state) {
  Pictures p;
  for (auto _ : state) {
    std::memset(p.dst.data(), 0x5a, kPixels * 4);
    benchmark::ClobberMemory();
  }
}

void BM_FillRect32(benchmark::State& state) {
  Pictures p;
  for (auto _ : state) {
    FillPixels32(p.dst.data(), kWidth, kWidth * 4, 0x805a5a5a, kHeight);
    benchmark::ClobberMemory();
  }
}

void PixmanOver(benchmark::State& state, bool solidMask) {
  Pictures p;
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, p.src.data(), kWidth * 4);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, p.dst.data(), kWidth * 4);
  pixman_color_t half = {0, 0, 0, 0x8000};
  pixman_image_t* mask = solidMask ? pixman_image_create_solid_fill(&half) : nullptr;
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
    benchmark::ClobberMemory();
  }
  if (mask) pixman_image_unref(mask);
  pixman_image_unref(dst);
  pixman_image_unref(src);
}

void BM_PixmanOver(benchmark::State& state) { PixmanOver(state, false); }
void BM_PixmanOverSolidMask(benchmark::State& state) { PixmanOver(state, true); }

// Five runs of each; the fastest is the one least disturbed by the rest of the machine.
void Steady(benchmark::internal::Benchmark* b) {
  b->Repetitions(5)->DisplayAggregatesOnly(true)->ComputeStatistics(
      "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

// Each peer runs beside what it is compared with.
BENCHMARK(BM_Memcpy)->Apply(Steady);
BENCHMARK_CAPTURE(Blit, Copy, kOpCopy, 0, 1)->Apply(Steady);
BENCHMARK(BM_Memset)->Apply(Steady);
BENCHMARK(BM_FillRect32)->Apply(Steady);
BENCHMARK(BM_PixmanOver)->Apply(Steady);
BENCHMARK_CAPTURE(Blit, CopyTransparency, kOpCopy | kBlitSourceTransparency, 0, 1)->Apply(Steady);
BENCHMARK(BM_PixmanOverSolidMask)->Apply(Steady);
BENCHMARK_CAPTURE(Blit, BlendLevel128, kOpBlendLevel, 128, 1)->Apply(Steady);
BENCHMARK_CAPTURE(Blit, Brightness128, kOpBrightness, 128, 1)->Apply(Steady);
BENCHMARK_CAPTURE(Blit, Brightness384Transparency, kOpBrightness | kBlitSourceTransparency, 384, 1)->Apply(Steady);
BENCHMARK_CAPTURE(Blit, PlainCopy, kOpCopy, 0, 0)->Apply(Steady);
BENCHMARK_CAPTURE(Blit, PlainCopyTransparency, kOpCopy | kBlitSourceTransparency, 0, 0)->Apply(Steady);
BENCHMARK_CAPTURE(Blit, PlainBlendLevel128, kOpBlendLevel, 128, 0)->Apply(Steady);
BENCHMARK_CAPTURE(Form, Sse2CopyTransparency, &Blit32PairedSse2Table, kOpCopy | kBlitSourceTransparency, 0)->Apply(Steady);
BENCHMARK_CAPTURE(Form, Avx2CopyTransparency, &Blit32PairedAvx2Table, kOpCopy | kBlitSourceTransparency, 0)->Apply(Steady);
BENCHMARK_CAPTURE(Form, Sse2BlendLevel128, &Blit32PairedSse2Table, kOpBlendLevel, 128)->Apply(Steady);
BENCHMARK_CAPTURE(Form, Avx2BlendLevel128, &Blit32PairedAvx2Table, kOpBlendLevel, 128)->Apply(Steady);

// Keeps each benchmark's fastest time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
        seconds[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> seconds;
};

void PrintRatio(const RatioReporter& r, const char* what, const char* name, const char* peer, double goal) {
  auto a = r.seconds.find(name), b = r.seconds.find(peer);
  if (a == r.seconds.end() || b == r.seconds.end()) return;
  double ratio = a->second / b->second;
  std::printf("%-32s %6.3f x %-24s", what, ratio, peer);
  if (goal > 0) std::printf(" goal <= %.2f: %s", goal, ratio <= goal ? "met" : "MISSED");
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nRatios of the fastest of five runs (time per 800 x 600 picture):\n");
  PrintRatio(reporter, "op 0 copy", "Blit/Copy", "BM_Memcpy", 1.1);
  PrintRatio(reporter, "op 0 with 0x10000", "Blit/CopyTransparency", "BM_PixmanOver", 0.8);
  PrintRatio(reporter, "op 2 at level 128", "Blit/BlendLevel128", "BM_PixmanOverSolidMask", 0.8);
  PrintRatio(reporter, "op 1 at level 128", "Blit/Brightness128", "BM_Memcpy", 0);
  PrintRatio(reporter, "op 1 at level 384 with 0x10000", "Blit/Brightness384Transparency", "BM_PixmanOver", 0);
  PrintRatio(reporter, "FillRect32", "BM_FillRect32", "BM_Memset", 1.1);
  PrintRatio(reporter, "plain op 0 with 0x10000 (-M)", "Blit/PlainCopyTransparency", "BM_PixmanOver", 0);
  PrintRatio(reporter, "plain op 2 at level 128 (-M)", "Blit/PlainBlendLevel128", "BM_PixmanOverSolidMask", 0);
  if (HasAvx2()) {
    PrintRatio(reporter, "AVX2 op 0 with 0x10000", "Form/Avx2CopyTransparency", "Form/Sse2CopyTransparency", 0);
    PrintRatio(reporter, "AVX2 op 2 at level 128", "Form/Avx2BlendLevel128", "Form/Sse2BlendLevel128", 0);
  }
  benchmark::Shutdown();
  return 0;
}

// One presented frame of a scene of the game's shape, repainted whole: the clear, the background,
// a cross-fade to the next background at a level, three character layers over it by their
// transparency, the message window at level 128 and its text layer; then the copy to the window.
// Beside it, a memcpy of the frame. After the runs it prints the time per frame and the ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "dxdraw/screen_surface.h"
#include "platform/present.h"

namespace {

using DxDraw::DxSprite;
using DxDraw::DxSurface;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr std::size_t kFrameBytes = std::size_t{kWidth} * kHeight * 4;

// The window takes the rectangle; copying it into the window's texture is the window's work.
class FrameSink : public platform::PresentSink {
 public:
  void Present(const platform::PresentImage& image, const platform::PresentRect& rect) override {
    benchmark::DoNotOptimize(image.pixels);
    ++presented;
  }
  int presented = 0;
};

DxSurface* Picture(int width, int height, std::uint32_t seed, std::uint32_t (*transparency)(int x, int y, int w, int h)) {
  DxSurface* surface = DxDraw::CreateSurface(32);
  surface->Create(width, height);
  std::mt19937 rng(seed);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(surface->PixelAddress(0, y));
    for (int x = 0; x < width; ++x) row[x] = (rng() & 0xFFFFFF) | transparency(x, y, width, height) << 24;
  }
  return surface;
}

std::uint32_t Opaque(int, int, int, int) { return 0; }

// A figure: opaque inside an ellipse, invisible outside it, with a soft edge between.
std::uint32_t Figure(int x, int y, int w, int h) {
  double dx = (x - w / 2.0) / (w * 0.4), dy = (y - h * 0.55) / (h * 0.5);
  double d = dx * dx + dy * dy;
  if (d < 0.9) return 0;
  if (d > 1.1) return 255;
  return static_cast<std::uint32_t>((d - 0.9) / 0.2 * 255);
}

// Text: a few glyph-like opaque strokes on an invisible layer.
std::uint32_t Text(int x, int y, int, int) { return (y % 24 < 16 && x % 16 < 12 && (x / 16 + y / 24) % 3 != 0) ? 0 : 255; }

struct Scene {
  Scene() {
    InitGraphics();
    CreateMatrixStack(128);
    screen.Create(kWidth, kHeight);
    pictures = {Picture(kWidth, kHeight, 1, Opaque), Picture(kWidth, kHeight, 2, Opaque),
                Picture(300, 600, 3, Figure),        Picture(300, 600, 4, Figure),
                Picture(300, 600, 5, Figure),        Picture(760, 150, 6, Opaque)};
    Add(pictures[0], 0, 0, kOpCopy, 0);
    Add(pictures[1], 0, 0, kOpBlendLevel, 100);
    Add(pictures[2], 0, 0, kOpCopy | kBlitSourceTransparency, 0);
    Add(pictures[3], 250, 0, kOpCopy | kBlitSourceTransparency, 0);
    Add(pictures[4], 500, 0, kOpCopy | kBlitSourceTransparency, 0);
    Add(pictures[5], 20, 430, kOpBlendLevel, 128);
    text = new DxDraw::DxSurfaceSprite32(700, 120);
    DxSurface* glyphs = Picture(700, 120, 7, Text);
    text->Blt(0, 0, glyphs, nullptr, nullptr, nullptr);
    glyphs->Release();
    text->params.flags = kOpCopy | kBlitSourceTransparency;
    text->SetPos(50, 450);
    screen.AddChild(text);
  }
  ~Scene() {
    screen.DestroyChildren();
    for (DxSurface* p : pictures) p->Release();
    FreeMatrixStack();
  }
  void Add(DxSurface* picture, int x, int y, std::uint32_t flags, int level) {
    auto* sprite = new DxSprite(picture, nullptr, flags);
    sprite->params.level = level;
    sprite->SetPos(x, y);
    screen.AddChild(sprite);
  }

  DxDraw::DxScreenSurface32 screen;
  std::vector<DxSurface*> pictures;
  DxDraw::DxSurfaceSprite32* text = nullptr;
  FrameSink sink;
};

void SceneFrame(benchmark::State& state, int useMmx) {
  Scene scene;
  int saved = g_UseMmx;
  g_UseMmx = useMmx && g_HasMmx;
  for (auto _ : state) {
    scene.screen.Present(&scene.sink, true, nullptr, true);
    benchmark::ClobberMemory();
  }
  g_UseMmx = saved;
}

void BM_MemcpyFrame(benchmark::State& state) {
  std::vector<std::uint8_t> from(kFrameBytes, 1), to(kFrameBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kFrameBytes);
    benchmark::ClobberMemory();
  }
}

// Five runs of each, in microseconds; the fastest is the one least disturbed by the rest of the
// machine.
void Steady(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMicrosecond)->Repetitions(5)->DisplayAggregatesOnly(true)->ComputeStatistics(
      "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

BENCHMARK(BM_MemcpyFrame)->Apply(Steady);
BENCHMARK_CAPTURE(SceneFrame, Mmx, 1)->Apply(Steady);
BENCHMARK_CAPTURE(SceneFrame, Plain, 0)->Apply(Steady);

// Keeps each benchmark's fastest time per frame, in microseconds.
class TimeReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
        micros[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> micros;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double copy = reporter.micros["BM_MemcpyFrame"];
  std::printf("\nFastest of five runs:\n");
  for (const char* name : {"SceneFrame/Mmx", "SceneFrame/Plain"}) {
    auto it = reporter.micros.find(name);
    if (it == reporter.micros.end() || copy <= 0) continue;
    double ms = it->second / 1e3;
    std::printf("%-18s %.3f ms per presented frame, %.1f x a memcpy of the frame", name, ms, it->second / copy);
    if (std::string(name) == "SceneFrame/Mmx") std::printf("; goal <= 1.5 ms: %s", ms <= 1.5 ? "met" : "MISSED");
    std::printf("\n");
  }
  benchmark::Shutdown();
  return 0;
}

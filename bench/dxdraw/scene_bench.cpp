// One presented frame of a scene of the game's shape, repainted whole: the clear, the background,
// a cross-fade to the next background at a level, three character layers over it by their
// transparency, the message window at level 128 and its text layer; then the copy to the window's
// picture that presentation makes. The layers are shaped like the game's (bench/pixel's pictures).
// Each frame is timed in alternation with the frame's byte floor: the bytes its drawing must read
// and write, as a memcpy of the same amount. After the runs it prints the frame time and the ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "../pixel/game_pictures.h"
#include "../pixel/interleaved.h"
#include "dxdraw/screen_surface.h"
#include "platform/present.h"

namespace {

using DxDraw::DxSprite;
using DxDraw::DxSurface;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr std::size_t kFrameBytes = std::size_t{kWidth} * kHeight * 4;

// The window's side of presentation: each rectangle copied into the window's picture, row by row.
class WindowPicture : public platform::PresentSink {
 public:
  void Present(const platform::PresentImage& image, const platform::PresentRect& rect) override {
    for (std::int32_t y = rect.top; y < rect.bottom; ++y)
      std::copy(image.Row(y) + rect.left, image.Row(y) + rect.right, picture.begin() + std::ptrdiff_t{y} * kWidth + rect.left);
  }
  std::vector<std::uint32_t> picture = std::vector<std::uint32_t>(std::size_t{kWidth} * kHeight);
};

// What each step of the frame must move: every source byte is read; a destination pixel is
// read too where the source is blended with it, and written unless nothing of it changes. Under
// an invisible source the colour stays, but row mode 0 still writes T = 255 into the pixel (and
// memory writes whole lines), so only the other row modes leave it unwritten.
std::size_t Traffic(const std::vector<std::uint32_t>& layer, std::uint32_t flags) {
  bool rowZero = (flags >> kBlitRowShift & 3) == 0;
  std::size_t bytes = 0;
  for (std::uint32_t p : layer) {
    std::uint32_t t = (flags & kBlitSourceTransparency) ? p >> 24 : 0;
    bool blend = t != 0 || (flags & kBlitOpMask) != kOpCopy;
    bytes += t == 255 ? (rowZero ? 8 : 4) : blend ? 12 : 8;
  }
  return bytes;
}

// The frame's byte floor: the same bytes moved by memset and memcpy through buffers laid out as the
// scene's pictures are, so that the floor meets the same caches: the clear of the back picture,
// each layer's bytes copied from a buffer of the layer's size into it (as often as they take),
// and the back picture copied to the window's.
class ByteFloor {
 public:
  void Layer(std::size_t pictureBytes, std::size_t traffic) {
    sources_.emplace_back(pictureBytes, std::uint8_t(sources_.size()));
    copies_.push_back(traffic / 2);
  }
  void operator()() {
    std::memset(back_.data(), 0, kFrameBytes);
    for (std::size_t i = 0; i < sources_.size(); ++i) {
      std::size_t chunk = std::min(sources_[i].size(), kFrameBytes);
      for (std::size_t done = 0; done < copies_[i]; done += chunk)
        std::memcpy(back_.data(), sources_[i].data(), std::min(chunk, copies_[i] - done));
    }
    std::memcpy(window_.data(), back_.data(), kFrameBytes);
  }
  std::size_t Bytes() const {
    std::size_t bytes = 3 * kFrameBytes;  // the clear and the copy to the window
    for (std::size_t c : copies_) bytes += 2 * c;
    return bytes;
  }

 private:
  std::vector<std::vector<std::uint8_t>> sources_;
  std::vector<std::size_t> copies_;
  std::vector<std::uint8_t> back_ = std::vector<std::uint8_t>(kFrameBytes), window_ = back_;
};

struct Layer {
  int width, height, x, y;
  game_pictures::Shape shape;
  std::uint32_t flags;
  int level;
};

// The scene, back to front.
const Layer kLayers[] = {
    {kWidth, kHeight, 0, 0, game_pictures::Opaque, kOpCopy, 0},
    {kWidth, kHeight, 0, 0, game_pictures::Opaque, kOpBlendLevel, 100},
    {300, 600, 0, 0, game_pictures::CharacterLayer, kOpCopy | kBlitSourceTransparency, 0},
    {300, 600, 250, 0, game_pictures::CharacterLayer, kOpCopy | kBlitSourceTransparency, 0},
    {300, 600, 500, 0, game_pictures::CharacterLayer, kOpCopy | kBlitSourceTransparency, 0},
    {760, 150, 20, 430, game_pictures::Opaque, kOpBlendLevel, 128},
};
const Layer kTextLayer = {700, 120, 50, 450, game_pictures::TextLayer, kOpCopy | kBlitSourceTransparency, 0};

DxSurface* Picture(const std::vector<std::uint32_t>& pixels, int width, int height) {
  DxSurface* surface = DxDraw::CreateSurface(32);
  surface->Create(width, height);
  for (int y = 0; y < height; ++y)
    std::memcpy(surface->PixelAddress(0, y), &pixels[std::size_t(y) * width], std::size_t(width) * 4);
  return surface;
}

struct Scene {
  Scene() {
    InitGraphics();
    CreateMatrixStack(128);
    screen.Create(kWidth, kHeight);
    std::uint32_t seed = 1;
    for (const Layer& l : kLayers) {
      std::vector<std::uint32_t> pixels = game_pictures::Layer(l.width, l.height, seed++, l.shape);
      pictures.push_back(Picture(pixels, l.width, l.height));
      auto* sprite = new DxSprite(pictures.back(), nullptr, l.flags);
      sprite->params.level = l.level;
      sprite->SetPos(l.x, l.y);
      screen.AddChild(sprite);
      Count(l, pixels);
    }
    std::vector<std::uint32_t> glyphs = game_pictures::Layer(kTextLayer.width, kTextLayer.height, seed, kTextLayer.shape);
    text = new DxDraw::DxSurfaceSprite32(kTextLayer.width, kTextLayer.height);
    DxSurface* picture = Picture(glyphs, kTextLayer.width, kTextLayer.height);
    text->Blt(0, 0, picture, nullptr, nullptr, nullptr);
    picture->Release();
    text->params.flags = kTextLayer.flags;
    text->SetPos(kTextLayer.x, kTextLayer.y);
    screen.AddChild(text);
    Count(kTextLayer, glyphs);
  }
  ~Scene() {
    screen.DestroyChildren();
    for (DxSurface* p : pictures) p->Release();
    FreeMatrixStack();
  }
  void Count(const Layer& l, const std::vector<std::uint32_t>& pixels) { floor.Layer(pixels.size() * 4, Traffic(pixels, l.flags)); }

  DxDraw::DxScreenSurface32 screen;
  std::vector<DxSurface*> pictures;
  DxDraw::DxSurfaceSprite32* text = nullptr;
  WindowPicture window;
  ByteFloor floor;
};

void SceneFrame(benchmark::State& state, const char* name, int useMmx) {
  Scene scene;
  int saved = g_UseMmx;
  g_UseMmx = useMmx && g_HasMmx;
  interleaved::Versus(state, name, [&] { scene.screen.Present(&scene.window, true, nullptr, true); },
                      [&] { scene.floor(); });
  g_UseMmx = saved;
  state.counters["floor_MB"] = double(scene.floor.Bytes()) / 1e6;
}

BENCHMARK_CAPTURE(SceneFrame, Mmx, "mmx", 1)->Apply(interleaved::Repeated);
BENCHMARK_CAPTURE(SceneFrame, Plain, "plain", 0)->Apply(interleaved::Repeated);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::printf("\nFastest presented frame and its ratio to the frame's byte floor timed beside it:\n");
  interleaved::PrintRatio("scene frame, MMX form", "mmx", "memcpy of the frame's bytes", 1.25);
  interleaved::PrintRatio("scene frame, plain form (-M)", "plain", "memcpy of the frame's bytes", 0);
  auto mmx = interleaved::Results().find("mmx");
  if (mmx != interleaved::Results().end())
    std::printf("MMX frame %.3f ms; goal <= 1.5 ms: %s\n", mmx->second.ours * 1e3, mmx->second.ours <= 1.5e-3 ? "met" : "MISSED");
  benchmark::Shutdown();
  return 0;
}

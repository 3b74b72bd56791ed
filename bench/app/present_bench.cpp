// The window's share of a presented frame: the changed rectangle copied into the picture and its
// streaming texture, against a plain memcpy of the same bytes; and the frame shown with the menu
// bar. Runs under SDL's dummy video driver.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/win_app.h"
#include "platform/window.h"

namespace {

std::unique_ptr<MainWindow>& Main() {
  static std::unique_ptr<MainWindow> main = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    return CreateMainWindow();
  }();
  return main;
}

std::vector<std::uint32_t>& Picture() {
  static std::vector<std::uint32_t> picture(800 * 600, 0x00336699u);
  return picture;
}

void BM_PresentRect(benchmark::State& state) {
  int side = static_cast<int>(state.range(0));
  platform::Window& window = *Main()->window;
  platform::PresentImage image{reinterpret_cast<const std::uint8_t*>(Picture().data()), 800 * 4, 800, 600};
  platform::PresentRect rect{0, 0, side * 4 / 3, side};
  for (auto _ : state) window.Present(image, rect);
  state.SetBytesProcessed(state.iterations() * rect.right * rect.bottom * 4);
}
BENCHMARK(BM_PresentRect)->Arg(60)->Arg(300)->Arg(600);

void BM_MemcpyRect(benchmark::State& state) {
  int side = static_cast<int>(state.range(0));
  int width = side * 4 / 3;
  std::vector<std::uint32_t> target(800 * 600);
  for (auto _ : state) {
    for (int y = 0; y < side; ++y) std::memcpy(&target[y * 800], &Picture()[y * 800], width * 4);
    benchmark::DoNotOptimize(target.data());
  }
  state.SetBytesProcessed(state.iterations() * width * side * 4);
}
BENCHMARK(BM_MemcpyRect)->Arg(60)->Arg(300)->Arg(600);

void BM_ShowFrame(benchmark::State& state) {
  platform::Window& window = *Main()->window;
  for (auto _ : state) window.ShowFrame();
}
BENCHMARK(BM_ShowFrame);

}  // namespace

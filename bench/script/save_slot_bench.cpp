// A save (the thumbnail shrunk from the 800×600 scene and the file written whole) and a load of
// it, with a few dozen variables in the snapshot; each is reported in milliseconds.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/shell_state.h"
#include "dxdraw/sprite.h"
#include "dxdraw/surface.h"
#include "script/game_state.h"
#include "script/save_slots.h"
#include "support/temp_dir.h"
#include "support/working_folder.h"
#include "textscript/variables.h"

namespace {

struct SaveScene {
  SaveScene() : folder(dir.Path()) {
    std::filesystem::create_directory(dir / "save");
    scene.reset(DxDraw::CreateSurface(32));
    scene->Create(800, 600);
    for (int y = 0; y < 600; y += 20) {
      RECT band{0, y, 800, y + 20};
      scene->Fill(&band, static_cast<std::uint32_t>(y * 0x10203), 255);
    }
    sprite = std::make_unique<DxDraw::DxSprite>(scene.get());
    g_BackgroundSprite = sprite.get();
    for (int i = 0; i < 40; ++i) g_Variables.SetInt("FLAG" + std::to_string(i), i);
    SaveVariableSnapshot();
  }
  ~SaveScene() {
    g_BackgroundSprite = nullptr;
    g_Variables.Clear();
    g_VariableSnapshot.Clear();
  }
  support::TempDir dir;
  support::WorkingFolder folder;
  std::unique_ptr<DxDraw::DxSurface> scene;
  std::unique_ptr<DxDraw::DxSprite> sprite;
};

void BM_SaveToSlot(benchmark::State& state) {
  SaveScene scene;
  for (auto _ : state) benchmark::DoNotOptimize(SaveToSlot(1, "ベンチマーク"));
}
BENCHMARK(BM_SaveToSlot)->Unit(benchmark::kMillisecond);

void BM_LoadGame(benchmark::State& state) {
  SaveScene scene;
  SaveToSlot(1, "ベンチマーク");
  for (auto _ : state) benchmark::DoNotOptimize(LoadGame(1));
}
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMillisecond);

}  // namespace

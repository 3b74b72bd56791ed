// The sample game on the headless game harness, with its own pictures, sounds, layout and
// SYSTEM picture: a full repaint of its busiest page (the festival night: background, three
// characters, the window with text), and the whole story from the first page to Rize's ending
// and its roll in skip mode, choices and routes clicked as they come.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "archive/archive.h"
#include "app/settings.h"
#include "app/shell_state.h"
#include "dxdraw/screen_surface.h"
#include "dxdraw/surface.h"
#include "script/game_state.h"
#include "script/layout_config.h"
#include "script/script_group_app.h"
#include "script/script_image.h"
#include "script/system_data.h"
#include "support/game_harness.h"
#include "textscript/opcodes.h"
#include "textscript/run_state.h"

namespace {

const std::string kDev = TAVOKA_GAME_DIR "-dev";

// The harness with the game's folders copied into its archives and its SYSTEM picture.
class SampleGame {
 public:
  explicit SampleGame(std::uint32_t msPerStep) : game_(msPerStep) {
    namespace fs = std::filesystem;
    const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
    fs::copy(kDev + "/script/data", game_.Dir() / "script", options);
    fs::copy(kDev + "/script/sound", game_.Dir() / "sound", options);
    if (IArchive* system = OpenArchive(TAVOKA_GAME_DIR "/system.vqx")) {
      g_SystemImage->Release();
      g_SystemImage = LoadScriptImage(system, "SYSTEM", false, false);
      system->Release();
    }
    LoadSystemConfig();
    game_.SetStepLimit(0);
    std::ifstream in(kDev + "/script/data/_start.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    group_ = &game_.Compile(text.str(), "_start.txt");
  }

  support::GameHarness& Harness() { return game_; }
  ScriptStateGroup_App& Group() { return *group_; }

 private:
  support::GameHarness game_;
  ScriptStateGroup_App* group_ = nullptr;
};

int Opcode() { return g_RunningGroup && g_RunningGroup->current ? g_RunningGroup->current->opcode : -1; }

void UseDummyDrivers() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

void BM_BusiestSceneFrame(benchmark::State& state) {
  UseDummyDrivers();
  SampleGame sample(support::GameHarness::kMsPerStep);
  support::GameHarness& game = sample.Harness();
  // From the festival night's page break: its first page, then the page the three share.
  int page = sample.Group().FindLabel("TIDE_NIGHT")->page;
  int waits = 0;
  bool measured = false;
  game.ClickThroughAt(400, 300);
  game.EveryStep([&](int) {
    bool atWait = Opcode() == TextScript::OP_PAGEBREAK;
    if (!atWait || measured) return;
    if (g_CurrentPage != page) {
      page = g_CurrentPage;
      ++waits;
    }
    if (waits < 1) return;
    measured = true;
    // Masago in the centre (CHR), Shiori and Rize at the sides (CHL).
    if (g_GrpState.state != 3 || g_ChlState.state != 1) state.SkipWithError("not the page of the three");
    for (auto _ : state) g_Screen->Present(nullptr, true, nullptr, false);
    g_MenuRequest = 1;  // back to the title ends the run
  });
  game.Run(page);
  state.counters["frames_per_second"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
  if (!measured) state.SkipWithError("the festival night's page was not reached");
}
BENCHMARK(BM_BusiestSceneFrame)->Unit(benchmark::kMillisecond);

// One frame step per skipped page: the skip's 100 ms timeout runs out in one step.
void BM_SkipTheWholeStory(benchmark::State& state) {
  UseDummyDrivers();
  SampleGame sample(100);
  support::GameHarness& game = sample.Harness();
  g_GameSettings.TextSkip1 = 0;  // unread pages are skipped too
  std::int64_t pages = 0;
  for (const TextScript::ScriptStateNode* node = sample.Group().Head(); node; node = node->Next())
    pages += node->opcode == TextScript::OP_PAGEBREAK;
  // Choices take their first answer; each day's route is the café or the harbour pair.
  game.EveryStep([&](int) {
    g_SkipMode = 1;
    game.Input().Pointer(game.Input().steps() + 1, Opcode() == TextScript::OP_SSL ? 120 : 400,
                         Opcode() == TextScript::OP_SSL ? 300 : 168);
  });
  game.ClickThroughAt(400, 168);
  int steps = 0;
  for (auto _ : state) {
    int start = game.Input().steps();
    benchmark::DoNotOptimize(game.Run());
    steps = game.Input().steps() - start;
  }
  if (!IsCgSeen("E05")) state.SkipWithError("Rize's ending was not reached");
  state.counters["frame_steps"] = steps;
  state.counters["script_pages"] = static_cast<double>(pages);
  state.counters["pages_per_second"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SkipTheWholeStory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// A generated 4 MB scenario (the compile benchmark's shape) run through from its first page to
// its end in skip mode, on the headless game with the fake audio backend: pages per second, and
// the process's peak memory beside the compiled script's size.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <string>

#include "script/game_state.h"
#include "script/script_group_app.h"
#include "support/game_harness.h"
#include "support/scenario_writer.h"
#include "textscript/opcodes.h"

namespace {

// One frame step per skipped page: the skip's 100 ms timeout runs out in one step.
constexpr std::uint32_t kMsPerStep = 100;

double PeakResidentBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

void BM_SkipThroughScenario(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::string scenario = support::GenerateScenario(4u << 20);
  support::GameHarness game(kMsPerStep);
  game.SetStepLimit(0);
  ScriptStateGroup_App& group = game.Compile(scenario, "scenario.txt");
  std::int64_t pages = 0;
  for (const TextScript::ScriptStateNode* node = group.Head(); node; node = node->Next())
    pages += node->opcode == TextScript::OP_PAGEBREAK;
  double afterCompile = PeakResidentBytes();
  game.EveryStep([](int) { g_SkipMode = 1; });
  for (auto _ : state) {
    int result = game.Run();
    benchmark::DoNotOptimize(result);
  }
  state.counters["pages_per_second"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["script_bytes"] = static_cast<double>(scenario.size());
  state.counters["peak_rss_after_compile"] = afterCompile;
  state.counters["peak_rss"] = PeakResidentBytes();
}
BENCHMARK(BM_SkipThroughScenario)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

// Compile throughput and memory over a generated scenario of the usual shape (support's
// scenario writer).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/scenario_writer.h"
#include "textscript/script_group.h"
#include "textscript/variables.h"

// Every heap block of the process passes through these, so that the peak of the blocks in use
// during one compile can be measured; outside that compile they only forward.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void __libc_free(void* pointer);
}

namespace {

std::atomic<bool> g_metering{false};
std::atomic<std::int64_t> g_inUse{0};
std::atomic<std::int64_t> g_peak{0};

void Count(std::int64_t delta) {
  if (!g_metering.load(std::memory_order_relaxed)) return;
  std::int64_t now = g_inUse.fetch_add(delta, std::memory_order_relaxed) + delta;
  std::int64_t peak = g_peak.load(std::memory_order_relaxed);
  while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
}

std::int64_t Usable(void* pointer) {
  return (pointer && g_metering.load(std::memory_order_relaxed)) ? static_cast<std::int64_t>(malloc_usable_size(pointer)) : 0;
}

}  // namespace

extern "C" {
void* malloc(std::size_t size) {
  void* p = __libc_malloc(size);
  Count(Usable(p));
  return p;
}
void* calloc(std::size_t count, std::size_t size) {
  void* p = __libc_calloc(count, size);
  Count(Usable(p));
  return p;
}
void* realloc(void* pointer, std::size_t size) {
  std::int64_t before = Usable(pointer);
  void* p = __libc_realloc(pointer, size);
  if (p || size == 0) Count(Usable(p) - before);
  return p;
}
void free(void* pointer) {
  Count(-Usable(pointer));
  __libc_free(pointer);
}
}

namespace {

const std::string& TheScenario() {
  static const std::string scenario = support::GenerateScenario(4u << 20);
  return scenario;
}

void BM_Compile(benchmark::State& state) {
  const std::string& script = TheScenario();
  std::int64_t nodes = 0;
  for (auto _ : state) {
    auto* group = new TextScript::ScriptStateGroup;
    group->Compile(script, "scenario.txt");
    nodes = group->count;
    state.PauseTiming();
    delete group;
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(script.size()));

  // One more compile, measured: the peak of the heap blocks it holds while it runs, and what it
  // keeps. The first chunk of each pool exists from start-up and is not counted.
  g_inUse.store(0);
  g_peak.store(0);
  g_metering.store(true);
  auto* group = new TextScript::ScriptStateGroup;
  group->Compile(script, "scenario.txt");
  g_metering.store(false);
  std::int64_t peak = g_peak.load();
  std::int64_t kept = g_inUse.load();  // the compiled nodes, parameters and texts
  delete group;
  auto perScriptByte = [&](std::int64_t bytes) { return static_cast<double>(bytes) / static_cast<double>(script.size()); };
  state.counters["script_bytes"] = static_cast<double>(script.size());
  state.counters["nodes"] = static_cast<double>(nodes);
  state.counters["peak_extra_per_script_byte"] = perScriptByte(peak);
  state.counters["result_per_script_byte"] = perScriptByte(kept);
}
BENCHMARK(BM_Compile)->Unit(benchmark::kMillisecond);

// The floor of any line-based compiler: finding every line end of the same text.
void BM_LineScanPeer(benchmark::State& state) {
  const std::string& script = TheScenario();
  for (auto _ : state) {
    std::size_t lines = 0;
    for (const char* p = script.c_str(); *p;) {
      p += std::strcspn(p, "\r\n");
      if (*p == '\r') ++p;
      if (*p == '\n') ++p;
      ++lines;
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(script.size()));
}
BENCHMARK(BM_LineScanPeer)->Unit(benchmark::kMillisecond);

}  // namespace

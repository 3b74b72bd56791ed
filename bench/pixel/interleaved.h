// A measure timed against its anchor in alternation, so that both see the same machine: each
// benchmark iteration runs the two once, in turns of order, and the fastest time of each counts.
// The ratio of the fastest times is reported as counters and kept for a summary after the runs.
// Shared by the pixel, drawing-engine and decoder benchmarks.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <string>

#include <time.h>

namespace interleaved {

// Monotonic seconds (<chrono> does not build with the CP932 execution character set).
inline double Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Best {
  double ours = std::numeric_limits<double>::infinity();
  double anchor = std::numeric_limits<double>::infinity();
};

// Fastest times in seconds by the pair's name, over every repetition.
inline std::map<std::string, Best>& Results() {
  static std::map<std::string, Best> results;
  return results;
}

// Runs `ours` and `anchor` alternately; the iteration time is that of `ours`. `prepare`, when
// given, runs untimed before each of them (for work that must start afresh every time).
inline void Versus(benchmark::State& state, const std::string& name, const std::function<void()>& ours,
                   const std::function<void()>& anchor, const std::function<void()>& prepare = nullptr) {
  Best best;
  bool anchorFirst = false;
  for (auto _ : state) {
    double took[2];
    for (int turn = 0; turn < 2; ++turn) {
      int which = turn ^ int(anchorFirst);
      if (prepare) prepare();
      double start = Now();
      (which ? anchor : ours)();
      benchmark::ClobberMemory();
      took[which] = Now() - start;
    }
    anchorFirst = !anchorFirst;
    best.ours = std::min(best.ours, took[0]);
    best.anchor = std::min(best.anchor, took[1]);
    state.SetIterationTime(took[0]);
  }
  state.counters["ours_us"] = best.ours * 1e6;
  state.counters["anchor_us"] = best.anchor * 1e6;
  state.counters["ratio"] = best.ours / best.anchor;
  Best& kept = Results()[name];
  kept.ours = std::min(kept.ours, best.ours);
  kept.anchor = std::min(kept.anchor, best.anchor);
}

// Several repetitions of a pair, shown as their aggregates.
inline void Repeated(benchmark::internal::Benchmark* b) {
  b->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->DisplayAggregatesOnly(true);
}

// One line of the summary: the ratio of the fastest times, against a goal when it has one (> 0).
inline void PrintRatio(const char* what, const std::string& name, const char* anchor, double goal) {
  auto it = Results().find(name);
  if (it == Results().end()) return;
  double ratio = it->second.ours / it->second.anchor;
  std::printf("%-48s %8.1f us %6.3f x %-28s", what, it->second.ours * 1e6, ratio, anchor);
  if (goal > 0) std::printf(" goal <= %.2f: %s", goal, ratio <= goal ? "met" : "MISSED");
  std::printf("\n");
}

}  // namespace interleaved

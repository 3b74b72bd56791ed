// Whole-entry loading: the LZSS decoder on literal-only and match-only streams, and a stored
// entry loaded from a folder archive, each against a plain copy or read of the same bytes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/lzss.h"
#include "platform/files.h"

namespace {

// Times decoding and loading over a nominal 4 MiB of output, so the reported byte rates compare
// directly. Decode builds its stream through LzssStream before the timed loop, and BM_Memcpy gives
// the in-memory baseline. The two file benchmarks each own a StoredFile, whose constructor writes
// the entry and whose destructor deletes it; one reads it through the archive interface, the other
// through platform::File.
constexpr std::size_t kSize = 4 << 20;

// Eight literals per flag byte, or eight longest matches per flag byte.
std::vector<std::uint8_t> LzssStream(bool matches) {
  std::vector<std::uint8_t> stream;
  std::size_t produced = 0;
  std::uint32_t noise = 1;
  // Tested once per group of eight, so a match stream can run past kSize by up to 8 *
  // kLzssMaxMatch - 1 bytes. Literals land exactly on it: 524288 groups of 9 stream bytes.
  while (produced < kSize) {
    stream.push_back(matches ? 0x00 : 0xFF);
    for (int i = 0; i < 8; ++i) {
      noise = noise * 1103515245u + 12345u;
      if (matches) {
        // The high bits are taken because the low bits of this generator repeat after short
        // periods.
        stream.push_back(static_cast<std::uint8_t>(noise >> 24));
        stream.push_back(static_cast<std::uint8_t>((noise >> 8) & 0xF0) | 0x0F);
        produced += kLzssMaxMatch;
      } else {
        stream.push_back(static_cast<std::uint8_t>(noise >> 24));
        ++produced;
      }
    }
  }
  return stream;
}

void Decode(benchmark::State& state, bool matches) {
  std::vector<std::uint8_t> stream = LzssStream(matches);
  // The slack holds the last group's overshoot.
  std::vector<std::uint8_t> out(kSize + 8 * kLzssMaxMatch);
  for (auto _ : state) {
    auto produced = DecodeLzss(out.data(), out.size(), stream.data(), stream.size());
    benchmark::DoNotOptimize(produced);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}

void BM_DecodeLzssLiterals(benchmark::State& state) { Decode(state, false); }
void BM_DecodeLzssMatches(benchmark::State& state) { Decode(state, true); }

void BM_Memcpy(benchmark::State& state) {
  std::vector<std::uint8_t> in(kSize, 7), out(kSize);
  for (auto _ : state) {
    std::memcpy(out.data(), in.data(), kSize);
    // Makes the copied bytes count as observed, so the compiler can't drop the memcpy.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}

// A stored file of kSize bytes in a fresh folder, removed at the end.
struct StoredFile {
  StoredFile() {
    // A writable array, since mkdtemp replaces the X's in place.
    char pattern[] = "/tmp/tavoka_bench_XXXXXX";
    folder = mkdtemp(pattern);
    path = folder + "/entry.bin";
    platform::File file;
    file.Open(path, platform::File::Mode::Write);
    std::vector<std::uint8_t> bytes(kSize, 3);
    file.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  }
  ~StoredFile() {
    // The file goes first: rmdir removes only an empty folder.
    platform::RemoveFile(path);
    rmdir(folder.c_str());
  }
  std::string folder, path;
};

void BM_LoadStoredFromFolder(benchmark::State& state) {
  StoredFile stored;
  IArchive* archive = OpenDirArchive(stored.folder.c_str());
  for (auto _ : state) {
    std::uint32_t size = 0;
    std::uint8_t* bytes = LoadFileToMemory(archive, "entry.bin", nullptr, &size);
    benchmark::DoNotOptimize(bytes);
    // The caller owns the loaded buffer, so its release is timed too.
    delete[] bytes;
  }
  // Released before stored's destructor deletes the folder beneath it.
  archive->Release();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}

void BM_PlainFileRead(benchmark::State& state) {
  StoredFile stored;
  for (auto _ : state) {
    platform::File file;
    file.Open(stored.path, platform::File::Mode::Read);
    // Allocated anew on every pass, to match the buffer the archive load hands back.
    auto* bytes = new std::uint8_t[kSize];
    benchmark::DoNotOptimize(file.Read(bytes, kSize));
    delete[] bytes;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kSize));
}

BENCHMARK(BM_DecodeLzssLiterals);
BENCHMARK(BM_DecodeLzssMatches);
BENCHMARK(BM_Memcpy);
BENCHMARK(BM_LoadStoredFromFolder);
BENCHMARK(BM_PlainFileRead);

}  // namespace

// One second of audio from four looping 44.1 kHz stereo Ogg Vorbis streams: decoded, refilled
// by the service pass every 10 ms and mixed by the device, as the sound thread and the audio
// callback do it. The peer decodes the same four streams with vorbisfile alone. The counter
// "core" is the process CPU time per second of audio (all threads), as a share of one core.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <vorbis/vorbisfile.h>

#include "platform/audio_fake.h"
#include "platform/files.h"
#include "sound/sound.h"
#include "sound/sound_state.h"
#include "support/ogg_writer.h"
#include "support/temp_dir.h"

namespace {

constexpr int kRate = 44100;
constexpr int kStreams = 4;

double ProcessSeconds() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// Ten seconds of music-like sound, written once.
const support::TempDir& Music() {
  static support::TempDir dir;
  static bool written = [] {
    std::vector<std::int16_t> tone = support::MakeTone(2, 10 * kRate, kRate, 220, 9000);
    std::vector<std::int16_t> noise = support::MakeTone(2, 10 * kRate, kRate, 3150, 3000);
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<std::int16_t>(tone[i] + noise[i]);
    dir.Write("music.ogg", support::EncodeOggVorbis(2, kRate, tone));
    return true;
  }();
  (void)written;
  return dir;
}

void BM_FourStreamsDecodedAndMixed(benchmark::State& state) {
  const support::TempDir& dir = Music();
  char cwd[4096];
  std::string previous = getcwd(cwd, sizeof cwd) ? cwd : ".";
  platform::SetWorkingFolder(dir.Path());
  platform::FakeAudioBackend backend;
  SoundConfig config;
  InitSound(config);
  for (int channel = 0; channel < kStreams; ++channel) {
    if (PlayStream(nullptr, "music.ogg", channel, true, 4096, -600, 0) == -1) state.SkipWithError("no stream");
  }
  double cpu = 0;
  for (auto _ : state) {
    double start = ProcessSeconds();
    for (int tick = 0; tick < 100; ++tick) {  // 100 polls of 10 ms
      std::vector<std::int16_t> out = backend.Pull(kRate / 100);
      benchmark::DoNotOptimize(out.data());
      ServiceSound();
    }
    cpu += ProcessSeconds() - start;
  }
  state.counters["core"] = benchmark::Counter(cpu / static_cast<double>(state.iterations()));
  for (int channel = 0; channel < kStreams; ++channel) StopStreamSlot(channel);
  ShutdownSound();
  platform::SetWorkingFolder(previous);
}
BENCHMARK(BM_FourStreamsDecodedAndMixed)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_FourStreamsDecodedByVorbisfile(benchmark::State& state) {
  std::string path = Music() / "music.ogg";
  OggVorbis_File files[kStreams];
  for (OggVorbis_File& file : files) ov_fopen(path.c_str(), &file);
  std::vector<char> pcm(kRate * 4);
  double cpu = 0;
  for (auto _ : state) {
    double start = ProcessSeconds();
    for (OggVorbis_File& file : files) {
      for (std::size_t done = 0; done < pcm.size();) {
        int bitstream;
        long got = ov_read(&file, pcm.data() + done, static_cast<int>(pcm.size() - done), 0, 2, 1, &bitstream);
        if (got <= 0) {
          ov_pcm_seek(&file, 0);
          continue;
        }
        done += static_cast<std::size_t>(got);
      }
      benchmark::DoNotOptimize(pcm.data());
    }
    cpu += ProcessSeconds() - start;
  }
  state.counters["core"] = benchmark::Counter(cpu / static_cast<double>(state.iterations()));
  for (OggVorbis_File& file : files) ov_clear(&file);
}
BENCHMARK(BM_FourStreamsDecodedByVorbisfile)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

// gamegen: draws the sample game's pictures and makes its sounds, deterministically.
//   gamegen pictures CONFIG_XML SCRIPT_DATA_DIR SYSTEM_DIR
//   gamegen sounds SOUND_DIR SYSTEM_DIR
//   gamegen voices SCENARIO SOUND_DIR ESPEAK_NG
// CONFIG_XML is the game's layout file as the engine reads it (Shift-JIS); SCENARIO is the
// UTF-8 source of _start.txt; ESPEAK_NG the speech synthesiser's program. Pictures are PNG
// files; music, effects and voices Ogg Vorbis.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "figures.h"
#include "interface.h"
#include "layout.h"
#include "scenery.h"
#include "sounds.h"
#include "text.h"
#include "voices.h"

namespace fs = std::filesystem;
using namespace gamegen;

namespace {

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Runs the jobs on a few threads; the first failure is reported after all have stopped.
template <typename Job, typename Run>
void RunJobs(const std::vector<Job>& jobs, Run run) {
  std::atomic<std::size_t> next{0};
  std::mutex failureLock;
  std::string failure;
  auto worker = [&] {
    for (std::size_t i; (i = next++) < jobs.size();) {
      try {
        run(jobs[i]);
      } catch (const std::exception& e) {
        std::lock_guard guard(failureLock);
        if (failure.empty()) failure = jobs[i].name + ": " + e.what();
      }
    }
  };
  unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 6u);
  std::vector<std::thread> threads;
  for (unsigned k = 0; k < count; ++k) threads.emplace_back(worker);
  for (std::thread& t : threads) t.join();
  if (!failure.empty()) throw std::runtime_error(failure);
}

void WritePictures(const std::vector<PictureJob>& jobs, const fs::path& folder) {
  RunJobs(jobs, [&](const PictureJob& job) { WriteFile(folder / (job.name + ".png"), job.draw().EncodePng()); });
}

void WriteSounds(const std::vector<SoundJob>& jobs, const fs::path& folder) {
  RunJobs(jobs, [&](const SoundJob& job) { WriteFile(folder / job.name, job.make()); });
}

int Pictures(const std::string& config, const fs::path& scriptData, const fs::path& system) {
  TextPainter text;
  GameLayout layout = ReadGameLayout(config);
  std::vector<PictureJob> jobs = InterfacePictureJobs(layout, text);
  for (const ScenePicture& p : ScenePictures()) jobs.push_back({p.name, [name = p.name] { return DrawScenePicture(name); }});
  for (PictureJob& job : FigureJobs()) jobs.push_back(std::move(job));
  WritePictures({SystemPictureJob(text)}, system);
  WritePictures(jobs, scriptData);
  return 0;
}

int Sounds(const fs::path& sound, const fs::path& system) {
  std::vector<SoundJob> jobs = MusicJobs();
  for (SoundJob& job : EffectJobs()) jobs.push_back(std::move(job));
  WriteSounds(jobs, sound);
  WriteSounds(SystemSoundJobs(), system);
  return 0;
}

int Voices(const std::string& scenarioPath, const fs::path& sound, const std::string& espeak) {
  std::ifstream in(scenarioPath, std::ios::binary);
  std::string scenario((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in) throw std::runtime_error("cannot read " + scenarioPath);
  std::vector<VoiceLine> lines;
  try {
    lines = FindVoiceLines(scenario);
  } catch (const std::exception& e) {
    throw std::runtime_error(scenarioPath + ":" + e.what());
  }
  // The folder holds the voices of this scenario only: a renamed line leaves no old file behind.
  fs::remove_all(sound / "voice");
  WriteSounds(VoiceJobs(lines, espeak), sound);
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: gamegen pictures CONFIG_XML SCRIPT_DATA_DIR SYSTEM_DIR\n"
               "       gamegen sounds SOUND_DIR SYSTEM_DIR\n"
               "       gamegen voices SCENARIO SOUND_DIR ESPEAK_NG\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() == 4 && args[0] == "pictures") return Pictures(args[1], args[2], args[3]);
    if (args.size() == 3 && args[0] == "sounds") return Sounds(args[1], args[2]);
    if (args.size() == 4 && args[0] == "voices") return Voices(args[1], args[2], args[3]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gamegen: %s\n", e.what());
    return 1;
  }
  return Usage();
}

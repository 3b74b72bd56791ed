// The headless game: every game-layer test runs the real frame step, scene and script engine on
// a folder archive the test writes, with the manual clock, the fake audio backend, the message-box
// recorder and a per-frame input feed. A test states its files, a script and the input by frame
// step, runs, and checks what must hold afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio_fake.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "support/input_feed.h"
#include "support/temp_dir.h"
#include "support/working_folder.h"

class ScriptStateGroup_App;
struct MainWindow;
struct IArchive;
namespace DxDraw {
class DxSprite;
}

namespace support {

class GameHarness {
 public:
  static constexpr std::uint32_t kMsPerStep = 16;

  // The window (menu included), the screen, sound on the fake backend, the input state, the ACT
  // tree, g_SystemImage (a plain grey 800×860 picture), default settings, the game's globals
  // reset (messages type at once, graphics are fast), and the archives mounted on the folders <temp>/script and <temp>/sound. The working
  // folder is the temp folder (save00.dat and save/ go there).
  // Each frame step moves the manual clock on by msPerStep.
  explicit GameHarness(std::uint32_t msPerStep = kMsPerStep);
  ~GameHarness();
  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;

  // A file of the script archive, bytes as given (texts are Shift-JIS, which the tests'
  // literals already are).
  void WriteScriptFile(std::string_view name, std::string_view bytes);
  // A picture of the script archive: a PNG of one opaque colour 0xRRGGBB.
  void WritePicture(std::string_view name, int width, int height, std::uint32_t colour);
  // An Ogg file of the sound archive ("bgm/x.ogg", "voice/x.ogg", "se/x.ogg") of ms milliseconds.
  void WriteSound(std::string_view name, int ms);
  // iv.txt with no tables and a config.xml with the given body inside <system>.
  void WriteEmptyTables();
  void WriteConfig(std::string_view systemBody);

  // A group compiled from the scenario text (with empty tables unless iv.txt was written), kept
  // until the harness ends or the next Compile; g_RunningGroup points at it.
  ScriptStateGroup_App& Compile(std::string_view scenario, const char* name = "test.txt");
  // Run(page) of the compiled group.
  int Run(int page = -1);

  // Called at the end of every frame step with the step number (1 for the first), after the
  // input feed; tests set modes, let voices end or watch the scene from here.
  void EveryStep(std::function<void(int step)> hook) { hook_ = std::move(hook); }
  // Taps Enter on every other frame step from now on, so that every page wait ends at once.
  void ClickThrough(bool on = true) { clickThrough_ = on; }
  // The same with the left button at (x, y), which also answers screens that want a click there.
  void ClickThroughAt(int x, int y);
  // A title picture with the menu placed so that the point that "new game" is clicked at also
  // answers the question of skipping the prologue ("はい" when skipPrologue); the left button
  // taps there from now on, so a cycle of mode 0 or 1 starts a new game and every page wait
  // ends at once.
  void PassTitle(bool skipPrologue = false);

  // A frame step past the limit throws ExceptionHandle ("harness"): a wait that never ends fails
  // its test instead of hanging it. 0 for none.
  void SetStepLimit(int steps) { stepLimit_ = steps; }

  InputFeed& Input() { return *feed_; }
  platform::ManualClock& Clock() { return clock_; }
  platform::MessageBoxRecorder& Boxes() { return boxes_; }
  const TempDir& Dir() const { return dir_; }
  // Mixes frames of audio, which moves every play cursor on, and runs one pass of the sound
  // engine, so a voice played out has ended when this returns.
  void PullAudio(int frames);

  // The screen's picture as last presented, 0xRRGGBB.
  std::uint32_t ScreenPixel(int x, int y) const;

 private:
  TempDir dir_;
  WorkingFolder working_{dir_.Path()};
  platform::ManualClock clock_{1000};
  platform::FakeAudioBackend audio_;
  platform::MessageBoxRecorder boxes_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<InputFeed> feed_;
  std::unique_ptr<ScriptStateGroup_App> group_;
  std::string scenario_;
  std::function<void(int)> hook_;
  bool clickThrough_ = false;
  bool clickWithButton_ = false;
  int stepLimit_ = 20000;

  void AfterStep(int step);
};

// The sprites a screen has added to g_Screen, first to last (the mouse cursor left out).
std::vector<DxDraw::DxSprite*> ScreenSprites();

}  // namespace support

/*
 * Builds a headless game around the engine's globals, runs compiled scripts in it and takes it
 * down again. The constructor sets up the window, screen, frame feed, sound and archives, then
 * gives the game's globals known values, since they outlive a harness. A test writes its files,
 * calls Compile and then Run; at each frame step the feed calls AfterStep, which taps the input,
 * calls the test's hook and enforces the step limit. Two harnesses cannot live at once, because
 * they would share these globals.
 */
#include "support/game_harness.h"

#include <filesystem>
#include <vector>

#include "app/frame.h"
#include "app/input_state.h"
#include "app/settings.h"
#include "app/shell_state.h"
#include "app/system_sounds.h"
#include "app/tasks.h"
#include "app/win_app.h"
#include "archive/archive.h"
#include "dxdraw/matrix.h"
#include "dxdraw/screen_surface.h"
#include "dxdraw/sprite.h"
#include "foundation/act.h"
#include "foundation/exception.h"
#include "platform/input.h"
#include "script/game_cycle.h"
#include "script/game_state.h"
#include "script/script_group_app.h"
#include "script/sound_helpers.h"
#include "script/system_data.h"
#include "sound/sound.h"
#include "sound/sound_state.h"
#include "support/image_writer.h"
#include "support/ogg_writer.h"
#include "support/shell_frames.h"
#include "textscript/run_state.h"
#include "textscript/variables.h"

namespace support {

namespace {

constexpr int kRate = 44100;

void ResetGameGlobals() {
  for (StateRecord* record : {&g_GrpState, &g_ChlState, &g_BgmState, &g_S1State, &g_S2State}) *record = StateRecord{};
  g_SceneChange = 0;
  g_SkipMode = g_AutoMode = g_TextOnScreen = 0;
  g_Backlog.clear();
  g_SeenCgList.clear();
  g_StartPage = -1;
  g_SkipPrologue = 0;
  g_LoadRequestSlot = 0;
  g_SettingsDirty = 0;
  g_MessageSpeed = 0;
  g_AutoSpeed = 1;
  g_CurrentPage = 0;
  g_ScenePlayMode = 0;
  ResetSystemData();
  // Comes after ResetSystemData, so that the names are empty whatever that call puts there.
  g_SystemData.familyName[0] = g_SystemData.givenName[0] = 0;
  for (SoundChannel& channel : g_SoundChannels) channel = SoundChannel{};
  ClearVariables();
  ClearSnapshotVariables();

  g_GameSettings = GameSettings{};
  g_GameSettings.FontName = "ＭＳ ゴシック";
  g_GameSettings.DisplaySpeed = 1;
  g_GameSettings.BaseColor[0] = g_GameSettings.BaseColor[1] = g_GameSettings.BaseColor[2] = 255;
  g_GameSettings.BaseColor[3] = 128;
  g_GameSettings.EnableVoice = g_GameSettings.EnableBgm = g_GameSettings.EnableSe = 1;
  g_GameSettings.MainVolume = g_GameSettings.BgmVolume = g_GameSettings.VoiceVolume = g_GameSettings.SeVolume = 100;
}

}  // namespace

GameHarness::GameHarness(std::uint32_t msPerStep) {
  CreateMatrixStack(128);
  BeginShellFrames(0, 0);
  g_QuitRequested = false;

  window_ = CreateMainWindow();
  g_RootGroup = new DrawGroup;
  auto* screen = new DxDraw::DxScreenSurface32();
  screen->Create(800, 600);
  g_Screen = screen;
  g_RootGroup->AddChild(screen);
  if (window_) window_->app->m_Screen = screen;

  InstallRunLoopHooks();
  feed_ = std::make_unique<InputFeed>(&clock_, msPerStep);
  feed_->AddAfterStep([this](int step) { AfterStep(step); });

  SoundConfig config;
  config.streamSize = 1;
  InitSound(config);

  std::filesystem::create_directories(dir_ / "script");
  std::filesystem::create_directories(dir_ / "sound");
  g_ScriptArchive = OpenDirArchive((dir_ / "script").c_str());
  g_SoundArchive = OpenDirArchive((dir_ / "sound").c_str());
  g_SystemImage = DxDraw::CreateSurface(32);
  g_SystemImage->Create(800, 860);
  g_SystemImage->Fill(nullptr, 0x808080, 255);

  ResetGameGlobals();
}

GameHarness::~GameHarness() {
  // The group goes while the scene, the sound and the archives are still up. scenario_, the text
  // it was compiled from, is declared after group_ and would be destroyed before it if this were
  // left to the members.
  group_.reset();
  g_RunningGroup = nullptr;
  // Sound stops before its archive is released. audio_ is a member, so the fake backend lasts
  // until this body has ended.
  StopAllChannels();
  ShutdownSound();
  feed_.reset();
  g_RootGroup->Destroy();
  g_RootGroup = nullptr;
  // The screen was added to the root group as a child, so only the pointer is cleared here.
  g_Screen = nullptr;
  g_SystemImage->Release();
  g_SystemImage = nullptr;
  g_ScriptArchive->Release();
  g_SoundArchive->Release();
  g_ScriptArchive = g_SoundArchive = nullptr;
  window_.reset();
  g_Window = nullptr;
  g_Menu = nullptr;
  g_App = nullptr;
  TextScript::SetRunLoopHooks(TextScript::RunLoopHooks{nullptr, nullptr});
  EndShellFrames();
  FreeMatrixStack();
}

void GameHarness::AfterStep(int step) {
  // Odd steps press and even steps release: down at 1, up at 2, down at 3. Held down throughout,
  // it would be a single press.
  if (clickThrough_) {
    if (clickWithButton_)
      platform::SetMouseButton(0, step % 2 == 1);
    else
      platform::SetKeyDown(platform::dik::kReturn, step % 2 == 1);
  }
  // Runs after the tap, so a hook can override this step's input. The test is needed because
  // calling an empty std::function throws.
  if (hook_) hook_(step);
  // With a limit of 20000, step 20001 is the first to throw.
  if (stepLimit_ && step > stepLimit_) ThrowException("harness", step, 0, nullptr, "more than %d frame steps", stepLimit_);
}

void GameHarness::ClickThroughAt(int x, int y) {
  platform::SetPointerPosition(x, y, true);
  clickThrough_ = clickWithButton_ = true;
}

void GameHarness::PassTitle(bool skipPrologue) {
  constexpr int kTitleWidth = 800, kTitleHeight = 1176;  // the background and the button looks
  // One fixed point has to hit both the menu button and the answer that overlaps it. (336, 200)
  // lies in the shared area 304-368 by 190-208 of the first pair, (450, 200) in 400-496 by 190-208
  // of the second.
  WritePicture("title/title.png", kTitleWidth, kTitleHeight, 0x204060);
  if (skipPrologue) {
    // "New game" at (200, 168)-(448, 208) over "はい" at (304, 190)-(368, 230).
    g_TitleMenuPos = TitleMenuPos{200, 120};
    ClickThroughAt(336, 200);
  } else {
    // "New game" at (300, 168)-(548, 208) over "いいえ" at (400, 190)-(496, 230).
    g_TitleMenuPos = TitleMenuPos{300, 120};
    ClickThroughAt(450, 200);
  }
}

void GameHarness::WriteScriptFile(std::string_view name, std::string_view bytes) {
  dir_.Write(std::string("script/") + std::string(name), bytes);
}

void GameHarness::WritePicture(std::string_view name, int width, int height, std::uint32_t colour) {
  WriteScriptFile(name, SolidPng(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), colour));
}

void GameHarness::WriteSound(std::string_view name, int ms) {
  // 500 ms gives 22050 frames and 1 ms gives 44, the fraction dropped.
  std::int64_t frames = std::int64_t{kRate} * ms / 1000;  // 44100 × ms leaves int after 48 s
  dir_.Write(std::string("sound/") + std::string(name),
             EncodeOggVorbis(2, kRate, MakeTone(2, frames, kRate, 440, 8000)));
}

// Compile hands even an empty file to LoadJudgeTables, but skips that call when iv.txt is absent.
void GameHarness::WriteEmptyTables() { WriteScriptFile("iv.txt", ""); }

// The body goes in unescaped, so it must be well-formed XML in Shift-JIS bytes.
void GameHarness::WriteConfig(std::string_view systemBody) {
  WriteScriptFile("config.xml", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<config><system>" +
                                    std::string(systemBody) + "</system></config>\n");
}

ScriptStateGroup_App& GameHarness::Compile(std::string_view scenario, const char* name) {
  // Destroys the old group before the new one is built and before scenario_, its source text, is
  // overwritten below.
  group_.reset();
  group_ = std::make_unique<ScriptStateGroup_App>();
  g_RunningGroup = group_.get();
  if (g_ScriptArchive->Exists("iv.txt")) {
    std::unique_ptr<char[]> tables(LoadScriptText("iv.txt"));
    group_->LoadJudgeTables(tables.get(), "iv.txt");
  }
  scenario_ = scenario;
  group_->Compile(scenario_, name);
  return *group_;
}

int GameHarness::Run(int page) { return group_->Run(page); }

// The engine's pass runs at once, so what the moved cursors mean (a voice that has ended) does not
// wait for the sound thread to be scheduled.
void GameHarness::PullAudio(int frames) {
  audio_.Pull(frames);
  ServiceSound();
}

std::uint32_t GameHarness::ScreenPixel(int x, int y) const {
  // The bytes lie blue, green, red: 60 40 20 in hex gives 0x204060.
  const std::uint8_t* pixel = g_Screen->backSurface->PixelAddress(x, y);
  return static_cast<std::uint32_t>(pixel[2]) << 16 | static_cast<std::uint32_t>(pixel[1]) << 8 | pixel[0];
}

std::vector<DxDraw::DxSprite*> ScreenSprites() {
  std::vector<DxDraw::DxSprite*> sprites;
  for (ssView* child = g_Screen->GetFirstChild(); child; child = child->GetNext())
    if (auto* sprite = dynamic_cast<DxDraw::DxSprite*>(child); sprite && sprite != g_Screen->cursorSprite)
      sprites.push_back(sprite);
  return sprites;
}

}  // namespace support

// The packed sample game played through one whole session by the program's own start-up and game
// main, headless: the title, a new game with typing and clicks, choices, a save with a comment,
// automatic reading, the backlog with a voice replayed, a quick save, back to the title, the load
// of the save, skipping, the route select, Rize's ending, the CG album and a scene replay. The
// save slot and save00.dat are then checked byte by byte against what the session wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/main_menu.h"
#include "app/game_hooks.h"
#include "app/shell_state.h"
#include "app/win_app.h"
#include "dxdraw/screen_surface.h"
#include "platform/files.h"
#include "dxdraw/surface.h"
#include "platform/audio_fake.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "program/game_main.h"
#include "script/backlog.h"
#include "script/game_hooks_install.h"
#include "script/game_state.h"
#include "script/message_window.h"
#include "script/save_load_dialog.h"
#include "script/save_slots.h"
#include "script/script_group_app.h"
#include "script/script_image.h"
#include "script/sound_helpers.h"
#include "script/system_data.h"
#include "session_driver.h"
#include "sound/sound.h"
#include "support/input_feed.h"
#include "support/program_run.h"
#include "textscript/opcodes.h"
#include "textscript/run_state.h"

namespace {

using support::SessionDriver;

constexpr int kMsPerStep = 16;
constexpr const char* kComment = "カフェでひと休み";
// The title menu at 520,280: manual, new game, load, configuration, extra, exit, 48 apart; the
// extra menu: album, replay and (240 lower) back.
constexpr int kMenuX = 644;
int MenuY(int row) { return 300 + 48 * row; }

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  return platform::ReadWholeFile(path).value_or(std::vector<std::uint8_t>{});
}

// The 1-based line of the converted scenario that holds text.
int LineOf(const std::string& text) {
  std::ifstream in(TAVOKA_GAME_DIR "-dev/script/data/_start.txt", std::ios::binary);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number)
    if (line.find(text) != std::string::npos) return number;
  ADD_FAILURE() << "not in the scenario: " << text;
  return -1;
}

bool AtPageOf(const SessionDriver& driver, int textLine) {
  return SessionDriver::AtPageWait() && driver.LastMessageLine() >= textLine && driver.LastMessageLine() < textLine + 4;
}

POINT Centre(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

std::uint32_t PixelOf(DxDraw::DxSurface* surface, int x, int y) {
  const std::uint8_t* p = surface->PixelAddress(x, y);
  return static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
}

// The picture above the message window, as last presented.
std::vector<std::uint32_t> ScenePicture() {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < 380; y += 2)
    for (int x = 0; x < 800; x += 2) pixels.push_back(PixelOf(g_Screen->backSurface, x, y));
  return pixels;
}

StateRecord Record(std::uint8_t state, const char* name) {
  StateRecord r{};
  r.state = state;
  std::strncpy(r.name, name, sizeof r.name - 1);
  return r;
}

std::map<std::string, std::int32_t> VariablePart(const std::vector<std::uint8_t>& bytes, std::size_t& at) {
  std::map<std::string, std::int32_t> variables;
  for (;;) {
    std::string name(reinterpret_cast<const char*>(bytes.data() + at));
    at += name.size() + 1;
    if (name.empty()) return variables;
    std::int32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    at += 4;
    variables[name] = value;
  }
}

// What the session saw at the moment of a save.
struct SaveMoment {
  int page = -1;
  StateRecord records[5];
  std::vector<std::uint32_t> picture;
  std::string music;  // the name of what channel 0 plays, or "" for silence
};

SaveMoment Capture() {
  SaveMoment m;
  m.page = g_CurrentPage;
  const StateRecord* records[] = {&g_GrpState, &g_ChlState, &g_BgmState, &g_S1State, &g_S2State};
  for (int i = 0; i < 5; ++i) m.records[i] = *records[i];
  m.picture = ScenePicture();
  m.music = IsStreamPlaying(GetStreamId(0)) ? g_SoundChannels[0].name : "";
  return m;
}

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"system.vqx", "script.vqx", "sound.vqx"})
      std::filesystem::copy_file(std::string(TAVOKA_GAME_DIR "/") + name, run_.Folder(name));
    // Messages type at a visible speed; pictures change at once.
    run_.WriteIni("FullScreen=0\r\nMessageWait=2\r\nDisplaySpeed=1\r\n");
    InstallGameHooks();
    // The save and load dialog through its model: slot 1, the comment typed in for a save.
    g_GameHooks.openSaveLoadDialog = [this](int mode) {
      SaveLoadDialog dialog(mode, g_SystemData.saveCursor);
      dialog.Select(0);
      if (mode == SaveLoadDialog::kSave) dialog.Comment() = kComment;
      dialog.PressOk();
      ++dialogs_;
      if (mode == SaveLoadDialog::kSave && dialog.Result() != -1) g_SystemData.saveCursor = dialog.Result();
      return dialog.Result();
    };
  }

  void Plan(SessionDriver& d);

  support::ProgramRun run_{"game"};
  platform::ManualClock clock_{1000};
  platform::FakeAudioBackend audio_;
  platform::MessageBoxRecorder boxes_;
  int dialogs_ = 0;

  // What the session noted on its way.
  SaveMoment saved_, loaded_;
  int quickSavePage_ = -1;
  std::size_t pagesAtAuto_ = 0;
  std::set<int> pagesBeforeTitle_;
  int skipStoppedAt_ = -1, skipStoppedPage_ = -1;
  bool nextPageRead_ = true;
  std::vector<int> takenPages_, untakenPages_;
  bool skipRan_ = false, autoRan_ = false, sawEnd_ = false, replayRan_ = false;
  std::string replayedVoice_, voiceToReplay_;
  std::vector<bool> albumOpen_;
};

void SessionTest::Plan(SessionDriver& d) {
  const int cafeLine = LineOf("【汐里】「座って。");
  d.Choose("PRSK", 0);
  d.Choose("LIGHT1", 0);    // the lighthouse: Rize
  d.Choose("NIGHT_A", 1);   // run to the lighthouse with Rize
  d.Routes({"B", "AB", "AB"});  // the lamp room, then the cafe (judge 5), then the two together

  d.Then({"the logo", 0, {}, [&d] { d.ClickThrough(true); }});
  d.Then({"the title", 0, SessionDriver::TitleUp, [&d] { d.ClickThrough(false); }});
  d.Then({"new game", 40, {}, [&d] { d.ClickAt(kMenuX, MenuY(1)); }});
  d.Then({"the prologue", 0, SessionDriver::InScene, [&d] { d.ClickThrough(true); }});
  d.Then({"save at the cafe", 0, [&d, cafeLine] { return AtPageOf(d, cafeLine); }, [this, &d] {
            d.ClickThrough(false);
            saved_ = Capture();
            g_App->OnCommand(IDM_SAVE);
          }});
  d.Then({"auto", 10, {}, [&d] {
            POINT at = Centre(g_MessageWindow->buttonRects[MSGBTN_AUTO]);
            d.ClickAt(at.x, at.y);
          }});
  d.Then({"auto reads on", 0, [] { return g_AutoMode == 1; }, [this, &d] { pagesAtAuto_ = d.PagesShown().size(); }});
  d.Then({"two pages read automatically", 0,
          [this, &d] {
            autoRan_ = true;
            return g_AutoMode == 1 && d.PagesShown().size() >= pagesAtAuto_ + 1;
          },
          [&d] { d.ClickAt(400, 300); }});
  d.Then({"auto stopped", 0, [] { return g_AutoMode == 0 && SessionDriver::AtPageWait(); }, [&d] {
            POINT at = Centre(g_MessageWindow->buttonRects[MSGBTN_BACKLOG]);
            d.ClickAt(at.x, at.y);
          }});
  d.Then({"the backlog", 20, [] { return !g_MessageWindow->IsShown(); }, [this, &d] {
            BacklogLayout layout = LayoutBacklog();
            int top = layout.InitialTop();
            for (auto face = layout.faces.rbegin(); face != layout.faces.rend(); ++face) {
              int y = face->top - kBacklogLinePitch * top;
              if (y < 0 || y >= kBacklogLinePitch * (kBacklogVisibleLines - 1)) continue;
              voiceToReplay_ = *face->voice;
              d.ClickAt(48, y + 24);
              return;
            }
          }});
  d.Then({"the voice replayed", 10, {}, [this, &d] {
            replayedVoice_ = IsStreamPlaying(GetStreamId(3)) ? g_SoundChannels[3].name : "nothing playing";
            d.ClickAt(400, 300, 1);
          }});
  d.Then({"quick save", 10, [] { return g_MessageWindow->IsShown() && SessionDriver::AtPageWait(); }, [this, &d] {
            quickSavePage_ = g_CurrentPage;
            POINT at = Centre(g_MessageWindow->buttonRects[MSGBTN_QUICK_SAVE]);
            d.ClickAt(at.x, at.y);
          }});
  d.Then({"back to the title", 10, [] { return SaveSlotExists(kFirstQuickSlot); }, [this, &d] {
            pagesBeforeTitle_ = d.PagesShown();
            g_App->OnCommand(IDM_BACK_TO_TITLE);
          }});
  d.Then({"the title again", 0, SessionDriver::TitleUp, {}});
  d.Then({"load", 40, {}, [&d] { d.ClickAt(kMenuX, MenuY(2)); }});
  d.Then({"the loaded page", 0, [] { return SessionDriver::AtPageWait(); }, [this, &d] {
            loaded_ = Capture();
            POINT at = Centre(g_MessageWindow->buttonRects[MSGBTN_SKIP]);
            d.ClickAt(at.x, at.y);
          }});
  d.Then({"skipping", 0, [] { return g_SkipMode != 0; }, [this] { skipRan_ = true; }});
  d.Then({"skip stops before an unread page", 0, [] { return g_SkipMode == 0; }, [this, &d] {
            skipStoppedAt_ = SessionDriver::CurrentOpcode();
            skipStoppedPage_ = g_CurrentPage;
            // The page break's own number is the page that begins after it.
            nextPageRead_ = IsPageRead(g_RunningGroup->current->page);
            d.ClickThrough(true);
          }});
  d.Then({"the ending", 0, [] { return SessionDriver::CurrentOpcode() == TextScript::OP_END; }, [this] {
            sawEnd_ = true;
            // The first page of each branch (its read bit is the number of the page break before it):
            // read on the route taken, unread on the others.
            auto firstPage = [](const char* label) { return g_RunningGroup->FindLabel(label)->page; };
            for (const char* label : {"LIGHT1", "DAY_B", "DAY_A", "DAY_END_CAFE", "DAY_AB_BOTH", "NIGHT_KEY", "NIGHT_B", "ED_RIZE"})
              takenPages_.push_back(firstPage(label));
            for (const char* label : {"SCOPE1", "DAY_C", "DAY_D", "GIFT_KEEP", "DAY_CD_BOTH", "NIGHT_SHIORI", "NIGHT_A",
                                      "NIGHT_C", "ED_SHIORI", "ED_NORMAL"})
              untakenPages_.push_back(firstPage(label));
          }});
  d.Then({"the title after the ending", 0, SessionDriver::TitleUp, [&d] { d.ClickThrough(false); }});
  d.Then({"extra", 40, {}, [&d] { d.ClickAt(kMenuX, MenuY(4)); }});
  d.Then({"album", 30, {}, [&d] { d.ClickAt(kMenuX, MenuY(0)); }});
  d.Then({"the album's first page", 40, {}, [this, &d] {
            // Each entry shows its row of the thumbnail sheet when open, the row after the last when not.
            DxDraw::DxSurface* sheet = LoadScriptImage(g_ScriptArchive, "title/cg_thumb1", false, false);
            const POINT at[] = {{110, 150}, {330, 150}, {550, 150}, {110, 330}};
            for (int entry = 0; entry < 4; ++entry) {
              int same = 0, total = 0;
              for (int y = 5; y < 105; y += 10)
                for (int x = 5; x < 140; x += 10, ++total)
                  same += PixelOf(g_Screen->backSurface, at[entry].x + x, at[entry].y + y) ==
                          PixelOf(sheet, x, 110 * entry + y);
              albumOpen_.push_back(same == total);
            }
            sheet->Release();
            d.ClickAt(400, 20, 1);
          }});
  d.Then({"replay", 30, {}, [&d] { d.ClickAt(kMenuX, MenuY(1)); }});
  d.Then({"the lamp room's scene", 40, {}, [&d] {
            d.ClickAt(330 + 70, 150 + 52);
            d.ClickThrough(true);
          }});
  d.Then({"replaying", 0, [] { return g_ScenePlayMode != 0; }, [this] { replayRan_ = true; }});
  d.Then({"replay over", 0, [] { return g_ScenePlayMode == 0 && !g_SceneGroup; }, [&d] { d.ClickThrough(false); }});
  d.Then({"leave the replay", 40, {}, [&d] { d.ClickAt(400, 20, 1); }});
  d.Then({"back", 30, {}, [&d] { d.ClickAt(kMenuX, MenuY(5)); }});
  d.Then({"exit", 40, {}, [&d] { d.ClickAt(kMenuX, MenuY(5)); }});
}

TEST_F(SessionTest, AFullSessionWritesTheSaveAndTheSystemData) {
  std::set<int> pagesShown;
  std::string pending;
  int steps = 0;
  EXPECT_EQ(run_.Run("-W", [&] {
              support::InputFeed feed(&clock_, kMsPerStep);
              SessionDriver driver(feed, audio_);
              Plan(driver);
              struct Report {
                SessionDriver& d;
                std::set<int>& pages;
                std::string& pending;
                int& steps;
                ~Report() {
                  pages = d.PagesShown();
                  pending = d.Pending();
                  steps = d.Step();
                }
              } report{driver, pagesShown, pending, steps};
              GameMain();
            }),
            0);
  EXPECT_EQ(pending, "") << "the session stopped before this, at step " << steps;
  EXPECT_TRUE(boxes_.Boxes().empty());
  EXPECT_EQ(dialogs_, 2);

  // The load came back to the saved page with the same pictures and music.
  EXPECT_EQ(loaded_.page, saved_.page);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(std::memcmp(&loaded_.records[i], &saved_.records[i], 32), 0) << i;
  EXPECT_EQ(loaded_.picture, saved_.picture);
  EXPECT_EQ(saved_.music, "BGM02");
  EXPECT_EQ(loaded_.music, "BGM02");
  EXPECT_TRUE(autoRan_);
  EXPECT_EQ(replayedVoice_, voiceToReplay_);
  EXPECT_FALSE(voiceToReplay_.empty());
  EXPECT_TRUE(skipRan_);
  // Skipping ran over the pages read before the return to the title and stopped on the last
  // read one, whose next page was not read.
  EXPECT_EQ(skipStoppedAt_, TextScript::OP_PAGEBREAK);
  EXPECT_GT(skipStoppedPage_, saved_.page);
  EXPECT_EQ(pagesBeforeTitle_.count(skipStoppedPage_), 1u) << skipStoppedPage_;
  EXPECT_FALSE(nextPageRead_);
  EXPECT_TRUE(sawEnd_);
  EXPECT_TRUE(replayRan_);
  // E01, E02 and E03 seen; E06 (the observatory's evening) not.
  EXPECT_EQ(albumOpen_, (std::vector<bool>{true, true, false, true}));

  // Slot 1: the comment, the page, the thumbnail's header, the records, no backlog, the snapshot.
  std::vector<std::uint8_t> slot = ReadFile(run_.Folder("save/save01.dat"));
  ASSERT_GT(slot.size(), kSaveBlockBytes + 5 * 32u);
  EXPECT_EQ(slot[0] | slot[1] | slot[2] | slot[3], 0);
  std::string comment(36, '\0');
  std::memcpy(comment.data(), kComment, std::strlen(kComment));
  EXPECT_EQ(std::string(slot.begin() + 4, slot.begin() + 40), comment);
  std::int32_t page;
  std::memcpy(&page, slot.data() + 56, 4);
  EXPECT_EQ(page, saved_.page);
  const std::uint8_t header[] = {40, 0, 0, 0, 140, 0, 0, 0, 105, 0, 0, 0, 1, 0, 32, 0};
  EXPECT_TRUE(std::equal(std::begin(header), std::end(header), slot.begin() + 60));
  const StateRecord records[] = {Record(3, "A020102"), Record(0, ""), Record(1, "BGM02"), saved_.records[3],
                                 Record(1, "SE_BELL")};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(std::memcmp(slot.data() + kSaveBlockBytes + 32 * i, &records[i], 32), 0) << "record " << i;
  EXPECT_EQ(saved_.records[3].state, 0);  // the waves stopped before the cafe
  std::size_t at = kSaveBlockBytes + 5 * 32;
  EXPECT_EQ(slot[at++], 0);  // the backlog part
  std::map<std::string, std::int32_t> variables = VariablePart(slot, at);
  // RSX R set every story variable but REPR to 0 before the café.
  EXPECT_EQ(variables, (std::map<std::string, std::int32_t>{{"A010", 0}, {"B010", 0}, {"C010", 0}, {"D010", 0},
                                                            {"LAMP", 0}, {"REPR", 1}, {"RIZE", 0}, {"SHIORI", 0},
                                                            {"TURN", 0}}));
  EXPECT_EQ(at, slot.size());

  // save00.dat: the save cursor on slot 1, the names of config.xml, every page shown read (pages
  // passed without a wait are read too), the replay flags in the order they were set, the seen
  // pictures in the order they were shown.
  std::vector<std::uint8_t> got = ReadFile(run_.Folder("save00.dat"));
  SystemData expected{};
  expected.saveCursor = 0;
  std::strcpy(expected.familyName, "朝霧");
  std::strcpy(expected.givenName, "湊");
  ASSERT_GE(got.size(), kSystemRecordSize);
  std::memcpy(expected.readPages, got.data() + offsetof(SystemData, readPages), kReadPageBytes);
  for (int p : pagesShown) EXPECT_TRUE(expected.readPages[p / 8] & (0x80 >> (p % 8))) << "page " << p;
  EXPECT_TRUE(expected.readPages[kMaxPage / 8] & (0x80 >> (kMaxPage % 8)));  // the prologue may be skipped
  auto read = [&](int p) { return (expected.readPages[p / 8] & (0x80 >> (p % 8))) != 0; };
  ASSERT_FALSE(takenPages_.empty());
  for (int p : takenPages_) EXPECT_TRUE(read(p)) << "page " << p;
  for (int p : untakenPages_) EXPECT_FALSE(read(p)) << "page " << p;
  std::vector<std::uint8_t> want = EncodeSystemData(
      expected, {"REP_LAMP", "REP_CAFE", "REP_TIDE"},
      {"H01", "H02", "H03", "H06", "H07", "E02", "E01", "H05", "E03", "E05"});
  EXPECT_EQ(got, want);
}

}  // namespace

/*
 * Runs GameMain in a temporary program folder with a cycle function handed in by the test, and
 * checks which data a start mounts, how cycles follow each other and what is released at the end.
 * The fixture builds the archives and speeds up the clock; the cycle made by Observe copies the
 * globals while they are in use, since GameMain clears them before Run returns. Archives, font
 * names and block pools are global, so a test must leave them empty for the next. The last two
 * tests do without the fixture: one covers a start without a display, the other the filter for
 * font names.
 */
#include "program/game_main.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "app/settings.h"
#include "app/shell_state.h"
#include "archive/archive.h"
#include "foundation/exception.h"
#include "platform/clock.h"
#include "platform/debug_output.h"
#include "platform/files.h"
#include "platform/font_catalog.h"
#include "platform/message_box.h"
#include "script/game_hooks_install.h"
#include "script/game_state.h"
#include "script/script_group_app.h"
#include "support/image_writer.h"
#include "support/program_run.h"
#include "support/vqx_writer.h"
#include "textscript/value_node.h"

namespace {

using platform::MessageBoxResult;
using support::ProgramRun;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A grey picture.
std::string Png(std::uint32_t width, std::uint32_t height) { return support::SolidPng(width, height, 0x808080); }

// The script files every start needs: the logo the game main shows before the first cycle.
void AddScriptFiles(support::VqxWriter& script, const std::string& marker) {
  script.AddFile("brand.png", Png(16, 16));
  // The marker's content does not matter: its name tells the cycle which source was mounted.
  script.AddFile(marker, "x");
}

class GameMainTest : public ::testing::Test {
 protected:
  // The logo's 5-second hold passes in a few frames: every read of the clock moves it on.
  GameMainTest() {
    // Each read adds 100 ms, so 50 reads pass the 5 seconds. The lambda holds this, so the
    // destructor must put the old source back before now_ is gone.
    previousClock_ = platform::SetClockSource([this] { return now_ += 100; });
  }
  ~GameMainTest() override { platform::SetClockSource(previousClock_); }

  // system.vqx, script.vqx and sound.vqx in folder (relative to the temp folder).
  void WriteArchives(ProgramRun& run, const std::string& folder, bool withSystem = true, bool withSound = true) {
    std::string base = run.Root().Path() + "/" + folder;
    platform::CreateFolder(base);
    if (withSystem) {
      support::VqxWriter system(6);
      system.AddFile("SYSTEM.png", Png(32, 32));
      system.WriteTo(base + "/system.vqx");
    }
    support::VqxWriter script(6);
    AddScriptFiles(script, "from_archive.txt");
    script.WriteTo(base + "/script.vqx");
    // An archive without files is enough: the start needs it to be there, not to hold a sound.
    if (withSound) support::VqxWriter(6).WriteTo(base + "/sound.vqx");
  }

  // A cycle that notes what it saw and leaves.
  GameCycleProc Observe() {
    // The cycle writes into the fixture's members, which the test reads after Run has returned.
    // Strings and lists are copied, not referred to.
    return [this](const char* name, int mode) {
      scriptName_ = name;
      modes_.push_back(mode);
      dataDir_ = g_DataDir;
      // The null test comes first, so a start that mounted nothing gives false instead of a crash.
      fromArchive_ = g_ScriptArchive && g_ScriptArchive->Exists("from_archive.txt");
      fromFolder_ = g_ScriptArchive && g_ScriptArchive->Exists("from_folder.txt");
      // The path is relative, so this also shows that the program folder is the current one while
      // a cycle runs.
      saveFolder_ = platform::IsFolder("save");
      fonts_ = g_FontNames;
      // 0 ends the restart loop, so GameMain calls this cycle once.
      return 0;
    };
  }

  std::uint32_t now_ = 1000;
  platform::ClockSource previousClock_;
  std::string scriptName_, dataDir_;
  std::vector<int> modes_;
  bool fromArchive_ = false, fromFolder_ = false, saveFolder_ = false;
  std::vector<std::string> fonts_;
};

TEST_F(GameMainTest, TheArchivesBesideTheProgram) {
  ProgramRun run("game");
  WriteArchives(run, "game");
  EXPECT_EQ(run.Run("", [&] { GameMain(Observe()); }), 0);
  EXPECT_EQ(modes_, std::vector<int>{0});
  EXPECT_EQ(scriptName_, "_start.txt");
  EXPECT_EQ(dataDir_, "./");
  EXPECT_TRUE(fromArchive_);
  EXPECT_TRUE(saveFolder_);
  // The same folder by its full path, now that the run is over.
  EXPECT_TRUE(platform::IsFolder(run.Folder("save")));
  EXPECT_EQ(fonts_, platform::JapaneseFixedPitchFontNames());
  // Everything the game main mounted is released again.
  EXPECT_EQ(g_SystemArchive, nullptr);
  EXPECT_EQ(g_ScriptArchive, nullptr);
  EXPECT_EQ(g_SoundArchive, nullptr);
  EXPECT_TRUE(g_FontNames.empty());
}

TEST_F(GameMainTest, WithoutSystemVqxBesideItTheDataFolderIsTheOneNextToIt) {
  ProgramRun run("bin");
  WriteArchives(run, "data");
  // The program runs in "bin" and the archives lie in its sibling "data".
  EXPECT_EQ(run.Run("", [&] { GameMain(Observe()); }), 0);
  EXPECT_EQ(dataDir_, "../data/");
  EXPECT_TRUE(fromArchive_);
}

TEST_F(GameMainTest, ADevelopmentTreeUsesThePlainFoldersUnlessMinusA) {
  // Both passes have the archives and the plain folders side by side, so the switch alone decides
  // which are used.
  for (const char* switches : {"", "-A"}) {
    SCOPED_TRACE(switches);
    ProgramRun run("game");
    WriteArchives(run, "game");
    run.Root().Write("game/script/data/_start.txt", "");
    // The logo comes from whichever source is mounted, so the plain folder needs its own copy.
    run.Root().Write("game/script/data/brand.png", Png(8, 8));
    run.Root().Write("game/script/data/from_folder.txt", "x");
    platform::CreateFolder(run.Folder("script/sound"));
    // The members outlive a pass; without this the second would still see what the first one
    // noted.
    fromArchive_ = fromFolder_ = false;
    EXPECT_EQ(run.Run(switches, [&] { GameMain(Observe()); }), 0);
    // An empty switch text means the plain folders and "-A" the archives.
    bool archives = switches[0] != '\0';
    EXPECT_EQ(fromArchive_, archives);
    EXPECT_EQ(fromFolder_, !archives);
  }
}

TEST_F(GameMainTest, AMissingSystemArchiveDoesNotStopTheStart) {
  ProgramRun run("bin");
  WriteArchives(run, "data", false);
  // The cycle is reached all the same, unlike with a missing sound archive in the next test.
  EXPECT_EQ(run.Run("", [&] { GameMain(Observe()); }), 0);
  EXPECT_EQ(modes_, std::vector<int>{0});
}

TEST_F(GameMainTest, AMissingSoundArchiveQuitsInOrderWithTheSettingsWritten) {
  ProgramRun run("game");
  WriteArchives(run, "game", true, false);
  platform::DebugCapture debug;
  platform::MessageBoxRecorder boxes;
  EXPECT_EQ(run.Run("", [&] { GameMain(Observe()); }), 0);
  // The start gives up before the first cycle, yet in good order: no box, no exception text, the
  // settings on disk and the archives mounted so far released.
  EXPECT_TRUE(modes_.empty());
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_FALSE(Has(debug.Text(), "Exception Error"));
  EXPECT_TRUE(Has(run.Ini(), "FullScreen=0\r\n"));
  EXPECT_EQ(g_SystemArchive, nullptr);
  EXPECT_EQ(g_ScriptArchive, nullptr);
}

TEST_F(GameMainTest, TheRestartLoopRunsCyclesUntilOneReturns0) {
  ProgramRun run("game");
  WriteArchives(run, "game");
  platform::DebugCapture debug;
  // What a cycle returns is the mode of the next one, and 0 stops the loop. From the initial 0 the
  // modes run 0, 3, 1; the third cycle returns 0 and there is no fourth. In the debug text mode 3
  // reads as a load with number 1, and mode 1 as a reset.
  std::vector<int> results = {3, 1, 0};
  EXPECT_EQ(run.Run("", [&] {
              GameMain([&](const char*, int mode) {
                modes_.push_back(mode);
                int next = results.front();
                results.erase(results.begin());
                return next;
              });
            }),
            0);
  EXPECT_EQ(modes_, (std::vector<int>{0, 3, 1}));
  std::string text = debug.Text();
  std::size_t initial = text.find("Initial Start\n"), load = text.find("Load Start (number=1)\n"),
              reset = text.find("Reset Start\n");
  ASSERT_NE(initial, std::string::npos);
  ASSERT_NE(load, std::string::npos);
  ASSERT_NE(reset, std::string::npos);
  EXPECT_LT(initial, load);
  EXPECT_LT(load, reset);
}

TEST_F(GameMainTest, ALeakAfterACycleTripsThePoolCheck) {
  // The line is part of the expected assertion text and tells which pool's check fired, so it must
  // follow the checks if their numbers change.
  struct Case {
    const char* name;
    BlockPool* pool;
    int line;
    MessageBoxResult answer;
  };
  const Case cases[] = {
      {"values, ignored", &g_ValueNodePool, 601, MessageBoxResult::Ignore},
      {"parameter links, aborted", &g_ParamLinkPool, 605, MessageBoxResult::Abort},
      {"game nodes, ignored", &g_AppNodePool, 610, MessageBoxResult::Ignore},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramRun run("game");
    WriteArchives(run, "game");
    platform::MessageBoxRecorder boxes;
    // The box comes up inside Run, so its answer has to be waiting beforehand.
    boxes.QueueAnswer(c.answer);
    platform::DebugCapture debug;
    void* leaked = nullptr;
    int cycles = 0;
    EXPECT_EQ(run.Run("", [&] {
                GameMain([&](const char*, int) {
                  if (++cycles == 1) {
                    // The first cycle leaves one allocation behind and asks for another cycle, so
                    // the pool check between the two finds it.
                    leaked = c.pool->Alloc(1);
                    return 1;
                  }
                  // Freed here, the check after the second cycle passes, which keeps the count of
                  // boxes at one.
                  c.pool->Free(leaked);
                  leaked = nullptr;
                  return 0;
                });
              }),
              0);
    // After Abort there is no second cycle to free the block. The pool is global, so a block left
    // in it would trip the checks of later tests.
    if (leaked) c.pool->Free(leaked);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "Assert(alloc_size == 0);\nFile main, line " + std::to_string(c.line) + ".");
    // Ignore goes on to the next cycle; Abort ends the run like an error.
    bool aborted = c.answer == MessageBoxResult::Abort;
    EXPECT_EQ(cycles, aborted ? 1 : 2);
    EXPECT_EQ(Has(debug.Text(), "Exception Error:\n"), aborted);
  }
}

TEST_F(GameMainTest, AStepBackAskedForDuringTheLogoHasNothingToActOn) {
  ProgramRun run("game");
  WriteArchives(run, "game");
  EXPECT_EQ(run.Run("", [&] {
              g_MenuRequest = 3;  // Ctrl+Z answered yes while the logo shows
              GameMain(Observe());
            }),
            0);
  // The request neither stops the start nor changes the mode of the first cycle.
  EXPECT_EQ(modes_, std::vector<int>{0});
}

TEST_F(GameMainTest, AnErrorOfACycleStillReleasesTheData) {
  ProgramRun run("game");
  WriteArchives(run, "game");
  platform::DebugCapture debug;
  EXPECT_EQ(run.Run("", [&] {
              // The exception does not leave Run, which still returns 0; its message goes to the
              // debug output.
              GameMain([](const char*, int) -> int { ThrowException("script/scr_gui", 3031, 0, nullptr, "gone"); });
            }),
            0);
  EXPECT_TRUE(Has(debug.Text(), " Message: gone\n"));
  EXPECT_EQ(g_ScriptArchive, nullptr);
  EXPECT_EQ(g_SoundArchive, nullptr);
}

TEST(Startup, WithoutAWindowTheSpeedsReadAreWrittenBack) {
  ProgramRun run;
  run.WriteIni("MessageWait=0\r\nMessageSkip=4\r\n");
  InstallGameHooks();
  // These differ from the file's 0 and 4 on purpose: finding 0 and 4 in the file afterwards shows
  // that they were read before being written back.
  g_MessageSpeed = 100;  // the speeds as they stand before any start
  g_AutoSpeed = 1;
  const char* previous = std::getenv("SDL_VIDEODRIVER");
  std::string driver = previous ? previous : "";
  // SDL knows no driver of this name, so the video start fails on any machine.
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  platform::MessageBoxRecorder boxes;
  bool ran = false;
  EXPECT_EQ(run.Run("", [&] { ran = true; }), 0);
  setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
  // The start ends at the box, before the function handed to Run is called.
  EXPECT_FALSE(ran);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, "ディスプレイの初期化に失敗しました。");
  std::string ini = run.Ini();
  EXPECT_TRUE(Has(ini, "MessageWait=0\r\n"));
  EXPECT_TRUE(Has(ini, "MessageSkip=4\r\n"));
}

TEST(EnumFontProc, KeepsNamesButTheVerticalFormsAndThoseTheSettingsCannotHold) {
  g_FontNames.clear();
  // A name of exactly kFontNameMax bytes is kept and one byte more is dropped. The names with "@"
  // in front are the vertical forms.
  const std::string longest(kFontNameMax, 'a');
  for (const std::string& name : {std::string("IPAGothic"), std::string("@IPAGothic"), std::string("IPAMincho"), longest,
                                  longest + "b"})
    EnumFontProc(name);
  EXPECT_EQ(g_FontNames, (std::vector<std::string>{"IPAGothic", "IPAMincho", longest}));
  // Other tests expect the global list to be empty after a run.
  g_FontNames.clear();
}

}  // namespace

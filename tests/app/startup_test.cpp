/*
 * Runs the program's start and end through WinMain, mostly by way of ProgramRun, with a lambda in
 * place of the game's main function. The lambda looks at the globals while window, display and
 * screen exist. After the run a test checks the return code, the cleared globals, the message
 * boxes or the ini written back. An exception that leaves the lambda is handled differently from
 * one thrown before it starts, and both are covered.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include "app/input_state.h"
#include "app/main_menu.h"
#include "app/win_app.h"
#include "dxdraw/display.h"
#include "dxdraw/screen_surface.h"
#include "foundation/exception.h"
#include "platform/debug_output.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/instance_lock.h"
#include "platform/menu.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "support/program_run.h"

namespace {

using support::ProgramRun;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(ProgramCommandLine, StartsWithTheProgramsPathAndQuotesWhatNeedsIt) {
  char name[] = "somewhere/tavoka";
  char plain[] = "-W";
  char spaced[] = "a b";
  char quote[] = "say \"hi\"";
  char* argv[] = {name, plain, spaced, quote};
  std::string line = ProgramCommandLine(4, argv);
  std::string folder = platform::Utf8ToCp932(platform::ProgramFolder()).value();
  EXPECT_TRUE(Has(line, " -W \"a b\" \"say \\\"hi\\\"\""));
  // The first word is built from ProgramFolder and not from argv[0], so "somewhere/" must not show
  // up in g_ExeDir.
  ParseExePath(line);
  EXPECT_EQ(g_ExeDir, folder + "/");
}

TEST(Startup, ASecondCopyEndsAtOnce) {
  ProgramRun run;
  // While this lock is held, the run returns 0 without calling the main function or writing an
  // ini.
  auto held = platform::InstanceLock::Acquire(run.Folder(kInstanceLockFile));
  ASSERT_TRUE(held);
  bool ran = false;
  EXPECT_EQ(run.Run("", [&] { ran = true; }), 0);
  EXPECT_FALSE(ran);
  EXPECT_FALSE(platform::IsFile(run.Folder("tavoka.ini")));
}

// The command line is CP932, made as ProgramCommandLine makes it: a folder name without a CP932
// form reaches it as its UTF-8 bytes.
TEST(Startup, AProgramFolderWithoutACp932NameEndsWithABoxAndTouchesNothing) {
  struct Case {
    const char8_t* folder;
    // False where the name has a character outside CP932, here an emoji and a u with umlaut.
    bool runs;
  } cases[] = {{u8"ゲーム", true}, {u8"game_\U0001F600", false}, {u8"Spiel_\u00FC", false}};
  for (const Case& c : cases) {
    std::string folder = reinterpret_cast<const char*>(c.folder);
    SCOPED_TRACE(folder);
    ProgramRun run(folder);
    platform::MessageBoxRecorder boxes;
    std::string program = run.Folder("tavoka");
    bool ran = false;
    // Where the conversion fails, value_or passes the UTF-8 bytes on. WinMain must then return 1
    // without creating the lock file or the ini.
    EXPECT_EQ(WinMain("\"" + platform::Utf8ToCp932(program).value_or(program) + "\"", [&] { ran = true; }),
              c.runs ? 0 : 1);
    EXPECT_EQ(ran, c.runs);
    EXPECT_EQ(platform::IsFile(run.Folder("tavoka.ini")), c.runs);
    if (c.runs) continue;
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(Has(boxes.Boxes()[0].text, "Shift-JIS で表せない文字"));
    EXPECT_TRUE(Has(boxes.Boxes()[0].text, "Shift-JIS cannot represent"));
    EXPECT_FALSE(platform::IsFile(run.Folder(kInstanceLockFile)));
  }
}

TEST(Startup, TheGameMainRunsInsideTheDevicesAndTheSettingsAreWrittenBack) {
  ProgramRun run;
  run.WriteIni("MessageWait=0\r\nMessageSkip=1\r\nSkipFrame=0\r\nOptions=-D\r\n");
  bool ran = false;
  EXPECT_EQ(run.Run("", [&] {
              // Set before the assertion, which on failure leaves just the lambda, so ran still
              // tells whether the main function was reached.
              ran = true;
              ASSERT_TRUE(g_Window && g_Display && g_Screen && g_RootGroup && g_App);
              EXPECT_EQ(g_Screen->parent, dynamic_cast<ssGroup*>(g_RootGroup));
              EXPECT_EQ(g_App->m_Display, g_Display);
              EXPECT_EQ(g_App->m_Screen, g_Screen);
              // The switch appended from "Options" reached the window's menu.
              EXPECT_EQ(g_Menu->Top().size(), 3u);
              EXPECT_TRUE(g_Menu->IsChecked(40020));
              EXPECT_TRUE(g_Menu->IsChecked(40025));
              EXPECT_TRUE(g_Menu->IsChecked(40009));
              // With SkipFrame=0 the frame step adjusts the period to the drawing time; it has to
              // begin at 1, not at 0.
              EXPECT_EQ(g_Screen->skipPeriod, 1u);
              EXPECT_TRUE(platform::IsFile("tavoka.ini"));  // the working folder is the program's
            }),
            0);
  EXPECT_TRUE(ran);
  EXPECT_EQ(g_Window, nullptr);
  EXPECT_EQ(g_Display, nullptr);
  EXPECT_EQ(g_Screen, nullptr);
  EXPECT_EQ(g_RootGroup, nullptr);
  std::string ini = run.Ini();
  EXPECT_TRUE(Has(ini, "FullScreen=0\r\n"));
  EXPECT_TRUE(Has(ini, "MessageWait=0\r\n"));
  EXPECT_TRUE(Has(ini, "MessageSkip=1\r\n"));
  EXPECT_TRUE(Has(ini, "Options=-D\r\n"));
}

TEST(Startup, TheGraphicsStartWithTheSimdFormUnlessMinusM) {
  for (const char* switches : {"", "-M"}) {
    SCOPED_TRACE(switches);
    ProgramRun run;
    // Filled in during the run; a value still at -1 would mean that the main function was not
    // reached.
    int useMmx = -1;
    EXPECT_EQ(run.Run(switches, [&] { useMmx = g_UseMmx; }), 0);
    EXPECT_EQ(useMmx, switches[0] ? 0 : HasMmx());
  }
}

TEST(Startup, AnErrorOfTheGameIsReportedAndEndsInOrder) {
  struct Case {
    int type;
    bool reported;
  };
  // Type 1 is what a quit throws, so it ends the run without a report; 0 and 3 go to the debug
  // output. In each case the run returns 0, shows no box and leaves an ini.
  for (Case c : {Case{0, true}, Case{3, true}, Case{1, false}}) {
    SCOPED_TRACE(c.type);
    ProgramRun run;
    platform::DebugCapture debug;
    platform::MessageBoxRecorder boxes;
    EXPECT_EQ(run.Run("", [&] { ThrowException("scene", 77, c.type, nullptr, "broken %d", 5); }), 0);
    EXPECT_EQ(Has(debug.Text(), "Exception Error:\n    Type: " + std::to_string(c.type) +
                                    "\n  Source: scene\n    Line: 77\n"),
              c.reported);
    EXPECT_EQ(Has(debug.Text(), " Message: broken 5\n"), c.reported);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(platform::IsFile(run.Folder("tavoka.ini")));
    EXPECT_EQ(g_Display, nullptr);
  }
}

TEST(Startup, AnErrorOutsideTheGameMainEndsWithTheBoxAndCode1) {
  ProgramRun run;
  platform::MessageBoxRecorder boxes;
  // This hook is called during the start, before the main function, so the exception ends in a box
  // with the error's fields and code 1. The devices are taken down all the same.
  g_GameHooks.applyBgmVolume = [](int) { ThrowException("sound", 9, 2, nullptr, "no music"); };
  bool ran = false;
  EXPECT_EQ(run.Run("", [&] { ran = true; }), 1);
  EXPECT_FALSE(ran);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].caption, "Velmaris・体験版 Exception Error");
  EXPECT_TRUE(Has(boxes.Boxes()[0].text, "Type: 2\r\nSource: sound\r\nLine: 9\r\nPtr: "));
  EXPECT_TRUE(Has(boxes.Boxes()[0].text, "\r\nMessage: no music"));
  EXPECT_EQ(g_Display, nullptr);
  EXPECT_EQ(g_RootGroup, nullptr);
  EXPECT_EQ(g_Window, nullptr);
}

TEST(Startup, F12WritesFullScreenFromTheModeOfThatMoment) {
  for (bool fullScreen : {false, true}) {
    SCOPED_TRACE(fullScreen);
    ProgramRun run;
    run.WriteIni(fullScreen ? "FullScreen=1\r\n" : "FullScreen=0\r\n");
    bool windowedAtF12 = false;
    EXPECT_EQ(run.Run("", [&] {
                windowedAtF12 = g_Display->IsWindowed();
                platform::SetKeyDown(platform::dik::kF12, true);
                // Ends only by an exception, the one a frame throws when it finds F12 down.
                for (;;) WaitFrame();
              }),
              0);
    // Key state belongs to the platform layer and not to the run, so the key is let go before the
    // next one starts.
    platform::SetKeyDown(platform::dik::kF12, false);
    EXPECT_EQ(windowedAtF12, !fullScreen);
    EXPECT_TRUE(Has(run.Ini(), fullScreen ? "FullScreen=1\r\n" : "FullScreen=0\r\n"));
  }
}

TEST(Startup, SwitchingToTheWindowBeforeQuittingIsWhatGetsWritten) {
  ProgramRun run;
  run.WriteIni("FullScreen=1\r\n");
  EXPECT_EQ(run.Run("", [&] {
              // The ini asked for full screen and the toggle makes it windowed; the exception is
              // the one F12 causes. The file must then hold the mode at the end of the run, not
              // the one read at its start.
              g_App->OnCommand(IDM_TOGGLE_SCREEN);
              ThrowException("main", 345, 1, nullptr, "Quit");
            }),
            0);
  EXPECT_TRUE(Has(run.Ini(), "FullScreen=0\r\n"));
}

}  // namespace

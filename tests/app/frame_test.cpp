#include "app/frame.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <csignal>
#include <functional>
#include <string>
#include <thread>

#include "app/input_state.h"
#include "app/settings.h"
#include "app/shell_state.h"
#include "app/tasks.h"
#include "app/win_app.h"
#include "dxdraw/screen_surface.h"
#include "foundation/act.h"
#include "foundation/exception.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/message_box.h"
#include "support/message_box_player.h"
#include "support/screen_stub.h"
#include "textscript/run_state.h"

namespace {

std::string g_Log;

int LogAct(ACT* act, int message, std::intptr_t, std::intptr_t) {
  if (message == ACTMSG_RUN) g_Log += "a" + std::to_string(act->param) + " ";
  return 0;
}

// The root group's update and draw log themselves; drawing takes drawMs on the manual clock.
class LoggingRoot : public DrawGroup {
 public:
  void Update() override { g_Log += "update "; }
  void Draw(DrawContext*) override {
    g_Log += "draw ";
    if (clock) clock->Advance(drawMs);
  }
  platform::ManualClock* clock = nullptr;
  std::uint32_t drawMs = 0;
};

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_Log.clear();
    InitACT();
    for (int slot = 0; slot < kACTSlotCount; ++slot) AttachACT(slot, MakeACT(LogAct, slot));
    platform::ResetInputDevices();
    platform::SetPointerPosition(10, 10, true);
    InitDirectInput(InputConfig{});
    InitTasks();
    g_MenuRequest = 0;
    g_QuitRequested = false;
    g_AppActive = true;
    g_DrawSuppress = 0;
    g_SkipFrame = 1;
    root_.clock = &clock_;
    g_RootGroup = &root_;
    g_Screen = &screen_;
  }
  void TearDown() override {
    FreeAllACTs();
    g_RootGroup = nullptr;
    g_Screen = nullptr;
  }
  platform::ManualClock clock_{5000};
  LoggingRoot root_;
  support::ScreenStub screen_;
};

TEST_F(FrameTest, StepsInOrder) {
  RunFrame();
  EXPECT_EQ(g_Log, "a0 a1 update a2 draw a3 a4 a5 a6 a7 a8 a9 a10 a11 a12 a13 a14 a15 ");
  g_Log.clear();
  WaitFrameHoldDraw();  // no drawing while suppressed: neither the tree nor slots 3 and 4
  EXPECT_EQ(g_Log, "a0 a1 update a2 a5 a6 a7 a8 a9 a10 a11 a12 a13 a14 a15 ");
  g_Log.clear();
  WaitFrameReleaseDraw();
  EXPECT_EQ(g_DrawSuppress, 0);
  EXPECT_NE(g_Log.find("draw"), std::string::npos);
}

TEST_F(FrameTest, MenuRequestsThrowBeforeInput) {
  for (int request : {1, 2, 3}) {
    g_Log.clear();
    g_MenuRequest = request;
    try {
      RunFrame();
      FAIL() << "no throw for request " << request;
    } catch (const ScriptException& e) {
      EXPECT_EQ(e.code, request - 1);
    }
    EXPECT_EQ(g_MenuRequest, 0);
    EXPECT_EQ(g_Log, "");
  }
}

TEST_F(FrameTest, F12HeldQuitsAtLine345) {
  platform::SetKeyDown(platform::dik::kF12, true);
  try {
    RunFrame();
    FAIL();
  } catch (const ExceptionHandle& e) {
    EXPECT_EQ(e.type, 1);
    EXPECT_EQ(e.line, 345);
    EXPECT_STREQ(e.source, "main");
    EXPECT_STREQ(e.message, "Quit");
  }
  EXPECT_EQ(g_Log, "");
}

TEST_F(FrameTest, AutomaticSkipTakesTheDrawingTime) {
  g_SkipFrame = 0;
  screen_.skipPeriod = screen_.skipCounter = 1;
  root_.drawMs = 40;
  RunFrame();
  EXPECT_EQ(screen_.skipPeriod, 2u);
  EXPECT_EQ(screen_.skipCounter, 2u);
  // Only right after a presented frame (counter equal to period).
  screen_.skipCounter = 1;
  root_.drawMs = 100;
  RunFrame();
  EXPECT_EQ(screen_.skipPeriod, 2u);
  g_SkipFrame = 1;
  screen_.skipCounter = 2;
  RunFrame();
  EXPECT_EQ(screen_.skipPeriod, 2u);
}

class FrameWindowTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    main_ = CreateMainWindow();
    ASSERT_TRUE(main_);
    platform::WindowEvent event;
    while (g_Window->PollEvent(event)) {
    }
  }
  void TearDown() override {
    if (later_.joinable()) later_.join();
    main_.reset();
    FrameTest::TearDown();
  }
  // Goes to the background, then has another thread send a window event well after the pump
  // has found its queue empty: only a pump that waits in the background sees it.
  void DeactivateThenLater(Uint8 windowEvent) {
    g_Window->ShowFrame();  // the first frame builds the font atlas: not inside the wait
    g_Window->PostEvent({platform::WindowEvent::Type::Deactivate});
    later_ = std::thread([windowEvent] {
      platform::SleepMs(50);
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.event = windowEvent;
      SDL_PushEvent(&e);
    });
  }
  std::unique_ptr<MainWindow> main_;
  std::thread later_;
};

TEST_F(FrameWindowTest, AMenuRequestFromThisPumpIsServedInTheSameStep) {
  platform::WindowEvent command{platform::WindowEvent::Type::Command};
  command.value = 40003;
  g_Window->PostEvent(command);
  EXPECT_THROW(RunFrame(), ScriptException);
}

TEST_F(FrameWindowTest, ConfirmedCloseQuitsAtLine302EvenInTheBackground) {
  platform::MessageBoxRecorder boxes;
  boxes.QueueAnswer(platform::MessageBoxResult::Yes);
  DeactivateThenLater(SDL_WINDOWEVENT_CLOSE);
  try {
    RunFrame();
    FAIL();
  } catch (const ExceptionHandle& e) {
    EXPECT_EQ(e.type, 1);
    EXPECT_EQ(e.line, 302);
  }
  EXPECT_FALSE(g_AppActive);
  EXPECT_EQ(boxes.Boxes().size(), 1u);
}

// The close question drawn in the window, reached by the close button, by "終了(&X)" and by
// SIGTERM: Yes ends the program at the next step, No goes on.
TEST_F(FrameWindowTest, TheCloseQuestionInTheWindowEndsOnYesAndGoesOnOnNo) {
  struct sigaction action;
  ASSERT_EQ(sigaction(SIGTERM, nullptr, &action), 0);
  ASSERT_NE(action.sa_handler, SIG_DFL) << "SIGTERM would end the test: SDL has not taken it";
  struct Path {
    const char* name;
    std::function<void()> ask;
  };
  const Path paths[] = {
      {"close button",
       [] {
         SDL_Event e{};
         e.type = SDL_WINDOWEVENT;
         e.window.event = SDL_WINDOWEVENT_CLOSE;
         SDL_PushEvent(&e);
       }},
      {"menu",
       [] {
         platform::WindowEvent command{platform::WindowEvent::Type::Command};
         command.value = 40000;
         g_Window->PostEvent(command);
       }},
      {"SIGTERM", [] { std::raise(SIGTERM); }},
  };
  using Player = support::MessageBoxPlayer;
  for (const Path& path : paths) {
    {
      Player player({Player::Key(SDL_SCANCODE_RETURN)});  // No is the default
      path.ask();
      EXPECT_NO_THROW(RunFrame()) << path.name;
      EXPECT_FALSE(g_QuitRequested) << path.name;
      EXPECT_EQ(player.Captions(), (std::vector<std::string>{"終了"})) << path.name;
    }
    Player player({Player::Click(platform::MessageBoxResult::Yes)});
    path.ask();
    try {
      RunFrame();
      ADD_FAILURE() << path.name << ": no quit";
    } catch (const ExceptionHandle& e) {
      EXPECT_EQ(e.line, 302) << path.name;
    }
    EXPECT_EQ(player.Captions().size(), 1u) << path.name;
    g_QuitRequested = false;
  }
}

TEST_F(FrameWindowTest, TheBackgroundPumpWaitsUntilActiveAgain) {
  DeactivateThenLater(SDL_WINDOWEVENT_FOCUS_GAINED);
  PumpMessages();
  EXPECT_TRUE(g_AppActive);
}

void TaskBody(void* argument) {
  int& steps = *static_cast<int*>(argument);
  for (int i = 0; i < 2; ++i) {
    ++steps;
    WaitFrame();  // only hands the turn back
  }
}

TEST_F(FrameTest, WaitFrameInATaskRunsNoFrame) {
  int steps = 0;
  TaskHandle task = CreateTask(TaskBody, &steps);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(GetTaskStatus(task), 1);
  WaitFrame();  // the task runs to its first wait, then this frame
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(g_Log, "a0 a1 update a2 draw a3 a4 a5 a6 a7 a8 a9 a10 a11 a12 a13 a14 a15 ");
  WaitFrame();
  EXPECT_EQ(steps, 2);
  WaitFrame();  // the task ends; its slot is freed
  EXPECT_EQ(GetTaskStatus(task), 0);
  EXPECT_EQ(g_CurrentTask, 0);
  EXPECT_EQ(GetCurrentTaskHandle(), nullptr);
}

TEST_F(FrameTest, AbortRequestThrowsInsideTheTask) {
  static bool aborted;
  aborted = false;
  TaskHandle task = CreateTask(
      [](void*) {
        try {
          for (;;) WaitFrame();
        } catch (const ScriptException& e) {
          aborted = e.code == 3;
        }
      },
      nullptr);
  WaitFrame();
  SetTaskRequest(task, 3);
  WaitFrame();
  EXPECT_TRUE(aborted);
  KillAllTasks();
}

// Set by a task's local object when its stack unwinds.
bool g_TaskUnwound = false;
struct UnwindMark {
  ~UnwindMark() { g_TaskUnwound = true; }
};

TEST_F(FrameTest, AnExceptionEscapingATaskIsThrownOnTheMainThread) {
  CreateTask([](void*) { ThrowException("task", 7, 0, nullptr, "broken"); }, nullptr);
  try {
    WaitFrame();
    FAIL() << "nothing thrown";
  } catch (const ExceptionHandle& e) {
    EXPECT_STREQ(e.source, "task");
    EXPECT_STREQ(e.message, "broken");
  }
  EXPECT_EQ(g_CurrentTask, 0);
  g_Log.clear();
  WaitFrame();  // the slot is free and the main thread runs frames again
  EXPECT_NE(g_Log.find("draw"), std::string::npos);
}

TEST_F(FrameTest, ATaskLeftSuspendedIsEndedByTheNextCycle) {
  g_TaskUnwound = false;
  CreateTask(
      [](void*) {
        UnwindMark mark;
        for (;;) WaitFrame();
      },
      nullptr);
  WaitFrame();
  EXPECT_FALSE(g_TaskUnwound);
  InitTasks();  // a new cycle: the task is ended where it waits, its stack unwound
  EXPECT_TRUE(g_TaskUnwound);
}

TEST_F(FrameWindowTest, ACloseConfirmedWhileATaskRunsEndsTheStepAndFreesTheMainThread) {
  platform::MessageBoxRecorder boxes;
  boxes.QueueAnswer(platform::MessageBoxResult::Yes);
  CreateTask([](void*) { for (;;) WaitFrame(); }, nullptr);
  g_Window->PostEvent({platform::WindowEvent::Type::Close});
  try {
    WaitFrame();
    FAIL() << "no quit";
  } catch (const ExceptionHandle& e) {
    EXPECT_EQ(e.type, 1);
  }
  EXPECT_EQ(g_CurrentTask, 0);
  g_QuitRequested = false;
  g_Log.clear();
  WaitFrame();  // would suspend the main thread for ever if it were taken for the task
  EXPECT_NE(g_Log.find("draw"), std::string::npos);
  InitTasks();
}

}  // namespace

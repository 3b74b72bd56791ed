/*
 * Runs one step of the game per RunFrame: window events first, then a pending menu request, the
 * input, the update, the drawing and the wait for the next slot. WaitFrame runs that step when
 * ScheduleTasks returns non-zero, and is the hook given to the script run loop. Quitting and menu
 * requests leave a frame as exceptions, so its later steps are then skipped.
 */
#include "app/frame.h"

#include "app/input_state.h"
#include "app/settings.h"
#include "app/shell_state.h"
#include "app/tasks.h"
#include "app/win_app.h"
#include "dxdraw/screen_surface.h"
#include "foundation/act.h"
#include "foundation/exception.h"
#include "platform/clock.h"
#include "platform/pacing.h"
#include "platform/window.h"
#include "textscript/run_state.h"

namespace {

constexpr std::uint32_t kInactiveWaitMs = 100;

void Dispatch(const platform::WindowEvent& event) {
  if (g_App) g_App->WndProc(event);
  if (g_QuitRequested) ThrowException("main", 302, 1, nullptr, "Quit");
}

struct FrameCounters {
  std::uint64_t frequency = 0, start = 0;
  std::uint32_t frames = 0, steps = 0;  // read by nothing
};
FrameCounters g_FrameCounters;

platform::FramePacer& Pacer() {
  static platform::FramePacer pacer;
  return pacer;
}

bool g_FramePacing = true;

}  // namespace

void PumpMessages() {
  if (!g_Window) return;
  platform::WindowEvent event;
  for (;;) {
    while (g_Window->PollEvent(event)) Dispatch(event);
    if (g_AppActive) return;
    // In the background the game stands still; wait for the next event instead of spinning.
    if (g_Window->WaitEvent(event, kInactiveWaitMs)) Dispatch(event);
  }
}

void RunFrame() {
  DrawContext context{g_Display, nullptr, g_Window, RECT{0, 0, 0, 0}};

  PumpMessages();

  if (int request = g_MenuRequest) {
    // Cleared before the throw, so that the next frame does not raise it again; 1 to 3 become 0 to
    // 2, and other values are dropped.
    g_MenuRequest = 0;
    if (request >= 1 && request <= 3) throw ScriptException{request - 1};
  }

  BuildInputState(g_Input);
  if (g_Input.held & INPUT_QUIT) ThrowException("main", 345, 1, nullptr, "Quit");

  RunACTSlots(0, 1);
  if (g_RootGroup) g_RootGroup->Update();
  RunACTSlots(2, 2);

  if (g_DrawSuppress == 0) {
    std::uint32_t start = platform::TickCount();
    if (g_RootGroup) g_RootGroup->Draw(&context);
    if (g_SkipFrame == 0 && g_Screen && g_Screen->skipCounter == g_Screen->skipPeriod) {
      std::uint32_t elapsed = platform::TickCount() - start;
      // Drawing that took 40 ticks gives 40 / 16 = 2 for both fields, and less than 16 gives 0.
      g_Screen->skipPeriod = g_Screen->skipCounter = elapsed / 16;
    }
    RunACTSlots(3, 4);
  }

  RunACTSlots(5, 14);
  RunACTSlots(15, 15);

  if (g_Window) g_Window->ShowFrame();
  // Outside the measured drawing time.
  if (g_FramePacing) Pacer().WaitForSlot();
}

void SetFramePacing(bool on) { g_FramePacing = on; }

void WaitFrame() {
  if (ScheduleTasks() == 0) {
    platform::SleepMs(0);
    return;
  }
  RunFrame();
}

int FrameTimerProc(ACT*, int message, std::intptr_t, std::intptr_t) {
  if (message == ACTMSG_CREATE) {
    g_FrameCounters.frequency = platform::PerformanceFrequency();
    g_FrameCounters.start = platform::PerformanceCounter();
  } else if (message == ACTMSG_RUN) {
    ++g_FrameCounters.frames;
    ++g_FrameCounters.steps;
  }
  return 0;
}

void InstallRunLoopHooks() {
  TextScript::SetRunLoopHooks(TextScript::RunLoopHooks{
      WaitFrame, [] { return (g_Input.held & (INPUT_SHIFT_L | INPUT_CTRL_L)) != 0; }});
}

void WaitFrameHoldDraw() {
  ++g_DrawSuppress;
  WaitFrame();
}

void WaitFrameReleaseDraw() {
  // RunFrame draws only at exactly 0, so a count below that would suppress drawing too. Holds
  // nest: after two, the first release still leaves its frame undrawn.
  if (g_DrawSuppress > 0) --g_DrawSuppress;
  WaitFrame();
}

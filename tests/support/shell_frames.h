// The shell made ready to run frame steps headless: a fresh ACT table, input devices with the
// pointer over the window at (x, y), the script task slots, no menu request, an active window,
// every frame drawn and no pacing. The test gives the root group and the screen.
#pragma once

#include <cstdint>

#include "app/frame.h"
#include "app/input_state.h"
#include "app/settings.h"
#include "app/shell_state.h"
#include "app/tasks.h"
#include "foundation/act.h"
#include "platform/input.h"

namespace support {

inline void BeginShellFrames(std::int32_t x = 10, std::int32_t y = 10) {
  InitACT();
  platform::ResetInputDevices();
  platform::SetPointerPosition(x, y, true);
  InitDirectInput(InputConfig{});
  InitTasks();
  g_MenuRequest = 0;
  g_AppActive = true;
  g_SkipFrame = 1;
  SetFramePacing(false);
}

inline void EndShellFrames() {
  SetFramePacing(true);
  FreeAllACTs();
}

}  // namespace support

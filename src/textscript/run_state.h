// What the run loop shares with the rest of the program: the control-flow exception that ends a
// run, the current page, the scene-replay flag and the shell's frame hooks.
#pragma once

#include <cstdint>

// Thrown and caught by value: 0 back to the title, 1 load the requested slot, 2 step back,
// 3 abort the current message.
struct ScriptException {
  int code;
};

// 0 when a run starts from the beginning, the page given to Run when it resumes; the game's
// page wait sets it whenever a new page begins. Saves store it.
extern std::int32_t g_CurrentPage;
// Non-zero while the scene replay runs: PST and PJP then do nothing.
extern std::int32_t g_ScenePlayMode;

namespace TextScript {

// What the run loop needs from the shell while it steps the group's wait ACT: one frame step
// (which may throw ScriptException or ExceptionHandle) and whether a skip key (left Shift or
// left Ctrl) is held. The defaults do nothing and report no key.
struct RunLoopHooks {
  void (*waitFrame)();
  bool (*skipKeyHeld)();
};

// Null members restore the defaults.
void SetRunLoopHooks(const RunLoopHooks& hooks);

}  // namespace TextScript

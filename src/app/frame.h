// The frame step that every wait calls: messages, menu requests, input, the per-frame callbacks,
// the update and drawing of the view tree, then the window's frame, paced to 60 steps a second.
#pragma once

#include <cstdint>

struct ACT;

// Lets live script tasks run once, then runs one frame; inside a task it only hands the turn
// back. May throw ScriptException (menu requests) or ExceptionHandle ("Quit").
void WaitFrame();

void RunFrame();

// Frame steps are paced to 60 a second; tests and benchmarks that step frames on a manual clock
// turn the pacing off.
void SetFramePacing(bool on);

// Empties the window's event queue, dispatching each event; while the program is in the
// background it waits for events and does not return until it is active again. A confirmed
// close throws ExceptionHandle ("main", 302, type 1, "Quit").
void PumpMessages();

// The frame counter that start-up attaches to ACT root 15.
int FrameTimerProc(ACT* act, int message, std::intptr_t p1, std::intptr_t p2);

// Gives the script engine's run loop this frame step and the skip keys (left Shift or left Ctrl
// held in g_Input).
void InstallRunLoopHooks();

void WaitFrameHoldDraw();
void WaitFrameReleaseDraw();

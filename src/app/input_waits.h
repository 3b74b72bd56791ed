// Waits for input on the frame step: each step is one WaitFrame, the pressed bits of every step
// are collected, and when the wait ends the pressed word of g_Input is their OR, so the caller
// still sees a press made during the wait. Menu requests and "Quit" throw through them.
#pragma once

#include <cstdint>

#include "app/input_state.h"

inline constexpr std::uint32_t kWaitStopPressed = INPUT_ENTER | INPUT_ESCAPE | INPUT_MOUSE_L | INPUT_MOUSE_R;
inline constexpr std::uint32_t kWaitStopHeld = INPUT_MOUSE_R | INPUT_SHIFT_L | INPUT_SHIFT_R;
inline constexpr int kWaitOnPress = 1;  // stop on a press of kWaitStopPressed
inline constexpr int kWaitOnHold = 2;   // stop on a hold of kWaitStopHeld

// frames 0: until a stop condition (flags 0 acts as kWaitOnPress); after a press with
// kWaitOnPress, until the stop keys are released. frames n: at most n steps, no release wait.
// Returns the pressed word of a stopping press, the held word of a stopping hold, or 0.
std::uint32_t WaitInput(int frames, int flags);

// ms 0 is WaitInput (0, flags); otherwise WaitInput with a limit of ms milliseconds.
std::uint32_t WaitInputTimeout(std::uint32_t ms, int flags);

// Until a press of the stop keys and their release, then until nothing at all is held.
std::uint32_t WaitClick();

// Keyboard and mouse as the shell reads them once per frame: a 256-byte key state indexed by
// DirectInput key codes and the mouse's buttons, movement and wheel. The window feeds them from
// its events; tests feed them directly. Nothing reads as held while the window lacks focus.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr int kKeyStateSize = 256;

// The DirectInput key codes the shell names.
namespace dik {
inline constexpr std::uint8_t kEscape = 0x01, kReturn = 0x1C, kLeftControl = 0x1D, kLeftShift = 0x2A,
                              kRightShift = 0x36, kLeftAlt = 0x38, kNumpad7 = 0x47, kNumpad8 = 0x48,
                              kNumpad9 = 0x49, kNumpad4 = 0x4B, kNumpad6 = 0x4D, kNumpad1 = 0x4F,
                              kNumpad2 = 0x50, kNumpad3 = 0x51, kNumpad0 = 0x52, kF10 = 0x44, kF12 = 0x58,
                              kNumpadEnter = 0x9C, kRightControl = 0x9D, kRightAlt = 0xB8, kUp = 0xC8,
                              kLeft = 0xCB, kRight = 0xCD, kDown = 0xD0, kZ = 0x2C, kTab = 0x0F;
}  // namespace dik

// The DirectInput code of an SDL scancode, 0 for keys without one. Keypad keys keep their own
// codes whatever the NumLock state.
std::uint8_t KeyCodeOfScancode(int scancode);

struct MouseState {
  std::int32_t dx, dy, wheel;  // movement since the last read; the wheel 120 per notch
  std::uint8_t buttons[3];     // left, right, middle: 0x80 while down
};

// Reads of the key and button state see every change the events made since the last read: a
// key pressed and released in between reads as down once and as up on the following read (so
// with a release and press while held). Movement and wheel are summed until they are read.

// Copies the key state (0x80 for a key that is down); false while the window lacks focus.
bool ReadKeyboardState(std::uint8_t (&keys)[kKeyStateSize]);
// Takes the buttons and the movement gathered since the last read; false while the window
// lacks focus.
bool ReadMouseState(MouseState& state);

// The pointer in picture coordinates (800 × 600 from the picture's top-left corner; outside the
// picture, over the menu bar or off the window it may be negative or too large). False when the
// pointer is not over the window.
bool ReadPointerPosition(std::int32_t& x, std::int32_t& y);

// Event feed.
void SetPointerPosition(std::int32_t x, std::int32_t y, bool overWindow);
void SetKeyDown(std::uint8_t code, bool down);
void SetMouseButton(int button, bool down);  // 0 left, 1 right, 2 middle
void AddMouseMotion(std::int32_t dx, std::int32_t dy);
void AddMouseWheel(std::int32_t notches);
// Losing focus lets every key and button go.
void SetInputFocus(bool focused);
// Everything up, no movement, focus on (tests start from here).
void ResetInputDevices();

}  // namespace platform

/*
 * Gathers keyboard, mouse and pointer events into one shared state and hands it out on demand. The
 * Set and Add functions write as events arrive; ReadKeyboardState and ReadMouseState take from the
 * same state and change it too, since a read uses up pending key changes and gathered movement.
 * Two readers in one frame would therefore each see only part of the input. Each feed and read
 * holds the mutex throughout, so they may come from different threads. Losing focus wipes the
 * keys, buttons and movement but leaves the pointer alone.
 */
#include "platform/input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <mutex>

namespace platform {

namespace {

// A key or button as the events set it and as the last read saw it. A state that changed and
// changed back between two reads still shows its change on one read, and the way back on the
// next, so that a tap shorter than a frame step is not lost.
struct Latch {
  bool down = false;      // as the events left it
  bool reported = false;  // what the last read returned
  bool changed = false;   // the events changed it since the last read

  // A repeat of the same value is ignored, so a held key that reports down again does not count as
  // a change.
  void Set(bool value) {
    if (value == down) return;
    down = value;
    changed = true;
  }
  bool Read() {
    // With a change pending the answer is the opposite of the last one, not the current state. A
    // press and release after a read of false leave down false and changed true, so this read
    // gives true and the next, with nothing pending, gives false. Several taps between two reads
    // merge into one.
    reported = changed ? !reported : down;
    changed = false;
    return reported;
  }
};

struct Devices {
  std::mutex mutex;
  std::array<Latch, kKeyStateSize> keys{};
  std::array<Latch, 3> buttons{};
  // Only movement and wheel gather here; the buttons live in the latches and are filled in on a
  // read.
  MouseState mouse{};
  std::int32_t pointerX = 0, pointerY = 0;
  bool pointerOverWindow = false;
  bool focused = true;
};

// Built on first use and shared by the whole process.
Devices& State() {
  static Devices devices;
  return devices;
}

struct ScancodeRow {
  SDL_Scancode scancode;
  std::uint8_t code;
};

// SDL scancodes are positions on the keyboard, like DirectInput codes.
constexpr ScancodeRow kScancodes[] = {
    {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_1, 0x02}, {SDL_SCANCODE_2, 0x03}, {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05}, {SDL_SCANCODE_5, 0x06}, {SDL_SCANCODE_6, 0x07}, {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09}, {SDL_SCANCODE_9, 0x0A}, {SDL_SCANCODE_0, 0x0B}, {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D}, {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_W, 0x11}, {SDL_SCANCODE_E, 0x12}, {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14}, {SDL_SCANCODE_Y, 0x15}, {SDL_SCANCODE_U, 0x16}, {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18}, {SDL_SCANCODE_P, 0x19}, {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B}, {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E}, {SDL_SCANCODE_S, 0x1F}, {SDL_SCANCODE_D, 0x20}, {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22}, {SDL_SCANCODE_H, 0x23}, {SDL_SCANCODE_J, 0x24}, {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26}, {SDL_SCANCODE_SEMICOLON, 0x27}, {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29}, {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C}, {SDL_SCANCODE_X, 0x2D}, {SDL_SCANCODE_C, 0x2E}, {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30}, {SDL_SCANCODE_N, 0x31}, {SDL_SCANCODE_M, 0x32}, {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34}, {SDL_SCANCODE_SLASH, 0x35}, {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_LALT, 0x38}, {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A}, {SDL_SCANCODE_F1, 0x3B}, {SDL_SCANCODE_F2, 0x3C}, {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E}, {SDL_SCANCODE_F5, 0x3F}, {SDL_SCANCODE_F6, 0x40}, {SDL_SCANCODE_F7, 0x41},
    {SDL_SCANCODE_F8, 0x42}, {SDL_SCANCODE_F9, 0x43}, {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45}, {SDL_SCANCODE_SCROLLLOCK, 0x46}, {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48}, {SDL_SCANCODE_KP_9, 0x49}, {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B}, {SDL_SCANCODE_KP_5, 0x4C}, {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E}, {SDL_SCANCODE_KP_1, 0x4F}, {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51}, {SDL_SCANCODE_KP_0, 0x52}, {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56}, {SDL_SCANCODE_F11, 0x57}, {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_INTERNATIONAL2, 0x70}, {SDL_SCANCODE_INTERNATIONAL1, 0x73}, {SDL_SCANCODE_INTERNATIONAL4, 0x79},
    {SDL_SCANCODE_INTERNATIONAL5, 0x7B}, {SDL_SCANCODE_INTERNATIONAL3, 0x7D}, {SDL_SCANCODE_KP_ENTER, 0x9C},
    {SDL_SCANCODE_RCTRL, 0x9D}, {SDL_SCANCODE_KP_DIVIDE, 0xB5}, {SDL_SCANCODE_PRINTSCREEN, 0xB7},
    {SDL_SCANCODE_RALT, 0xB8}, {SDL_SCANCODE_PAUSE, 0xC5}, {SDL_SCANCODE_HOME, 0xC7}, {SDL_SCANCODE_UP, 0xC8},
    {SDL_SCANCODE_PAGEUP, 0xC9}, {SDL_SCANCODE_LEFT, 0xCB}, {SDL_SCANCODE_RIGHT, 0xCD},
    {SDL_SCANCODE_END, 0xCF}, {SDL_SCANCODE_DOWN, 0xD0}, {SDL_SCANCODE_PAGEDOWN, 0xD1},
    {SDL_SCANCODE_INSERT, 0xD2}, {SDL_SCANCODE_DELETE, 0xD3}, {SDL_SCANCODE_LGUI, 0xDB},
    {SDL_SCANCODE_RGUI, 0xDC}, {SDL_SCANCODE_APPLICATION, 0xDD},
};

}  // namespace

std::uint8_t KeyCodeOfScancode(int scancode) {
  for (const ScancodeRow& row : kScancodes)
    if (row.scancode == scancode) return row.code;
  return 0;
}

bool ReadKeyboardState(std::uint8_t (&keys)[kKeyStateSize]) {
  Devices& d = State();
  std::lock_guard lock(d.mutex);
  // The caller's array is left as it was and no latch is read.
  if (!d.focused) return false;
  for (int k = 0; k < kKeyStateSize; ++k) keys[k] = d.keys[k].Read() ? 0x80 : 0;
  return true;
}

bool ReadMouseState(MouseState& state) {
  Devices& d = State();
  std::lock_guard lock(d.mutex);
  if (!d.focused) return false;
  state = d.mouse;
  for (int b = 0; b < 3; ++b) state.buttons[b] = d.buttons[b].Read() ? 0x80 : 0;
  // Cleared under the same lock as the copy, so motion added by another thread lands in this read
  // or the next and is not lost between them.
  d.mouse.dx = d.mouse.dy = d.mouse.wheel = 0;
  return true;
}

// Uses nothing up and ignores the focus; x and y are set even when the result is false, to the
// last position fed.
bool ReadPointerPosition(std::int32_t& x, std::int32_t& y) {
  Devices& d = State();
  std::lock_guard lock(d.mutex);
  x = d.pointerX;
  y = d.pointerY;
  return d.pointerOverWindow;
}

void SetPointerPosition(std::int32_t x, std::int32_t y, bool overWindow) {
  Devices& d = State();
  std::lock_guard lock(d.mutex);
  d.pointerX = x;
  d.pointerY = y;
  d.pointerOverWindow = overWindow;
}

void SetKeyDown(std::uint8_t code, bool down) {
  Devices& d = State();
  std::lock_guard lock(d.mutex);
  // A one-byte code cannot exceed 255, so it fits the 256 slots.
  d.keys[code].Set(down);
}

void SetMouseButton(int button, bool down) {
  if (button < 0 || button > 2) return;
  Devices& d = State();
  std::lock_guard lock(d.mutex);
  d.buttons[button].Set(down);
}

void AddMouseMotion(std::int32_t dx, std::int32_t dy) {
  Devices& d = State();
  std::lock_guard lock(d.mutex);
  d.mouse.dx += dx;
  d.mouse.dy += dy;
}

void AddMouseWheel(std::int32_t notches) {
  Devices& d = State();
  std::lock_guard lock(d.mutex);
  // Two notches one way and one back before a read sum to 240 - 120 = 120.
  d.mouse.wheel += notches * 120;
}

void SetInputFocus(bool focused) {
  Devices& d = State();
  std::lock_guard lock(d.mutex);
  d.focused = focused;
  if (!focused) {
    // Fresh latches also drop changes not yet read, so a tap just before the loss does not show up
    // once focus returns. A key held throughout reads as up until SetKeyDown reports it down
    // again.
    d.keys.fill(Latch{});
    d.buttons.fill(Latch{});
    d.mouse = MouseState{};
  }
}

void ResetInputDevices() {
  Devices& d = State();
  std::lock_guard lock(d.mutex);
  d.keys.fill(Latch{});
  d.buttons.fill(Latch{});
  d.mouse = MouseState{};
  // Unlike a loss of focus, a reset also forgets the pointer.
  d.pointerX = d.pointerY = 0;
  d.pointerOverWindow = false;
  d.focused = true;
}

}  // namespace platform

// The input state: keyboard and mouse read once per frame into key maps with edges and an
// auto-repeat machine, and the program's input bits built from them.
#pragma once

#include <cstdint>

enum : std::uint32_t {
  INPUT_UP = 0x1,
  INPUT_DOWN = 0x2,
  INPUT_LEFT = 0x4,
  INPUT_RIGHT = 0x8,
  INPUT_ENTER = 0x10,
  INPUT_ESCAPE = 0x20,
  INPUT_KEYPAD1 = 0x40,
  INPUT_KEYPAD3 = 0x80,
  INPUT_MOUSE_L = 0x1000,
  INPUT_MOUSE_R = 0x2000,
  INPUT_MOUSE_M = 0x4000,
  INPUT_SHIFT_L = 0x10000,
  INPUT_SHIFT_R = 0x20000,
  INPUT_CTRL_L = 0x40000,
  INPUT_CTRL_R = 0x80000,
  INPUT_QUIT = 0x10000000,
  INPUT_CHAR = 0x40000000,
};

inline constexpr std::uint32_t kInputMouseBits = INPUT_MOUSE_L | INPUT_MOUSE_R | INPUT_MOUSE_M;

struct InputState {
  std::uint32_t held;
  std::uint32_t pressed;
  std::uint32_t released;
  std::uint32_t repeat;
  std::uint32_t charCode;  // low byte of the last character typed
  std::uint32_t charData;
  std::int32_t mouseX;  // 0 to 799
  std::int32_t mouseY;  // 0 to 599
  std::int32_t wheel;
};

extern InputState g_Input;
extern bool g_CharPending;  // a character was typed since the last build

// Keys 0-255 are DirectInput key codes; 256, 257, 258 the mouse's left, right and middle buttons.
inline constexpr int kInputKeyCount = 264;
inline constexpr int kMouseKeyBase = 256;

struct InputConfig {
  InputConfig();
  void* instance;
  void* window;
  float tick;  // seconds between repeat steps
};

// Takes the tick and resets the state; 1 on success.
int InitDirectInput(const InputConfig& config);
void ResetInputState();
void AcquireInputDevices();
// Polls the devices and steps the repeat machine when a tick has passed.
void UpdateInput();
void PollInputDevices();
void StepKeyRepeat();

bool IsKeyDown(int key);
bool IsKeyPressed(int key);
bool IsKeyReleased(int key);
bool IsKeyRepeat(int key);

struct MouseDelta {
  std::int32_t x, y, wheel;
};
void GetMouseDelta(MouseDelta& out);

void BuildInputState(InputState& state);

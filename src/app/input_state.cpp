/*
 * Samples keyboard and mouse into one bit map, compares it with the previous sample to get press
 * and release edges, and runs a timed auto-repeat for each key. BuildInputState drives this
 * through UpdateInput and then folds the key maps into the program's input bits. Everything works
 * on the shared g_Maps, and each poll overwrites the edges of the one before, so a second poll in
 * the same frame loses presses that nobody has read yet.
 */
#include "app/input_state.h"

#include <array>

#include "platform/clock.h"
#include "platform/input.h"

InputState g_Input;
bool g_CharPending = false;

namespace {

using KeyMap = std::array<std::uint8_t, (kInputKeyCount + 7) / 8>;

struct Maps {
  KeyMap now, pressed, released, repeat;
  // Counters in repeat steps, not milliseconds: delay runs down before the first repeat, interval
  // between later ones.
  std::array<std::uint8_t, kInputKeyCount> delay, interval;
  MouseDelta mouse;
  float tick = 1.0f / 60.0f;
  std::uint32_t lastStep = 0;  // milliseconds
};

Maps g_Maps;

// The lowest key of a byte sits in its highest bit: key 10 is byte 1, mask 0x80 >> 2 = 0x20. There
// is no range check here; the public queries test the key first.
bool Bit(const KeyMap& map, int key) { return (map[key / 8] & (0x80 >> (key % 8))) != 0; }

void SetBit(KeyMap& map, int key, bool on) {
  std::uint8_t mask = static_cast<std::uint8_t>(0x80 >> (key % 8));
  if (on) map[key / 8] |= mask;
  else map[key / 8] &= static_cast<std::uint8_t>(~mask);
}

constexpr int kMouseL = kMouseKeyBase, kMouseR = kMouseKeyBase + 1, kMouseM = kMouseKeyBase + 2;

struct KeyRow {
  int key;
  std::uint32_t bit;
};

namespace dik = platform::dik;
// Several keys may feed one bit, and their states are ORed. Letting go of Up while numpad 8 is
// down therefore reports INPUT_UP as released and held in the same build.
constexpr KeyRow g_KeyTable[] = {
    {kMouseL, INPUT_MOUSE_L},           {kMouseR, INPUT_MOUSE_R},          {kMouseM, INPUT_MOUSE_M},
    {dik::kUp, INPUT_UP},               {dik::kDown, INPUT_DOWN},          {dik::kLeft, INPUT_LEFT},
    {dik::kRight, INPUT_RIGHT},         {dik::kNumpad8, INPUT_UP},         {dik::kNumpad2, INPUT_DOWN},
    {dik::kNumpad4, INPUT_LEFT},        {dik::kNumpad6, INPUT_RIGHT},      {dik::kNumpadEnter, INPUT_ENTER},
    {dik::kReturn, INPUT_ENTER},        {dik::kEscape, INPUT_ESCAPE},      {dik::kNumpad0, INPUT_ESCAPE},
    {dik::kNumpad1, INPUT_KEYPAD1},     {dik::kNumpad3, INPUT_KEYPAD3},    {dik::kNumpad7, INPUT_SHIFT_L},
    {dik::kLeftShift, INPUT_SHIFT_L},   {dik::kNumpad9, INPUT_SHIFT_R},    {dik::kRightShift, INPUT_SHIFT_R},
    {dik::kF12, INPUT_QUIT},            {dik::kLeftControl, INPUT_CTRL_L}, {dik::kRightControl, INPUT_CTRL_R},
};

}  // namespace

InputConfig::InputConfig() : instance(nullptr), window(nullptr), tick(0.016666668f) {}

int InitDirectInput(const InputConfig& config) {
  g_Maps.tick = config.tick;
  ResetInputState();
  return 1;
}

// Clears the previous sample too, so a key that is still down counts as newly pressed at the next
// poll. A delay of 16 marks a key whose first repeat step is still to come.
void ResetInputState() {
  g_Maps.now.fill(0);
  g_Maps.pressed.fill(0);
  g_Maps.released.fill(0);
  g_Maps.repeat.fill(0);
  g_Maps.delay.fill(16);
  g_Maps.interval.fill(0);
  g_Maps.mouse = MouseDelta{};
  g_Maps.lastStep = platform::TickCount();
}

void AcquireInputDevices() {}  // the devices follow the window's focus by themselves

void PollInputDevices() {
  // Starts empty: when a device cannot be read, its keys count as up, and those that were down get
  // a release edge.
  KeyMap next{};
  std::uint8_t keys[platform::kKeyStateSize];
  if (platform::ReadKeyboardState(keys)) {
    for (int k = 0; k < platform::kKeyStateSize; ++k) SetBit(next, k, (keys[k] & 0x80) != 0);
  }
  platform::MouseState mouse;
  if (platform::ReadMouseState(mouse)) {
    for (int b = 0; b < 3; ++b) SetBit(next, kMouseKeyBase + b, (mouse.buttons[b] & 0x80) != 0);
    g_Maps.mouse = MouseDelta{mouse.dx, mouse.dy, mouse.wheel};
  }
  for (std::size_t i = 0; i < next.size(); ++i) {
    // The bits that differ, split by their new value: now 0x80 and next 0x40 give changed 0xC0,
    // pressed 0x40, released 0x80.
    std::uint8_t changed = g_Maps.now[i] ^ next[i];
    g_Maps.pressed[i] = changed & next[i];
    g_Maps.released[i] = changed & g_Maps.now[i];
    g_Maps.now[i] = next[i];
  }
}

// A key held down fires on step 1, stays quiet for steps 2 to 16 while delay runs from 15 to 0,
// then fires on steps 17, 21, 25 and so on, as interval is set to 4 and counted down. A step that
// finds the key up rearms both counters.
void StepKeyRepeat() {
  for (int k = 0; k < kInputKeyCount; ++k) {
    std::uint8_t& delay = g_Maps.delay[k];
    std::uint8_t& interval = g_Maps.interval[k];
    if (!Bit(g_Maps.now, k)) {
      SetBit(g_Maps.repeat, k, false);
      delay = 16;
      interval = 0;
    } else if (delay != 0) {
      SetBit(g_Maps.repeat, k, delay == 16);
      --delay;
    } else {
      SetBit(g_Maps.repeat, k, interval == 0);
      if (interval == 0) interval = 4;
      --interval;
    }
  }
}

void UpdateInput() {
  PollInputDevices();
  // Frames are paced to the tick, so a step is due a little before a whole tick has passed;
  // without that margin the jitter of the pacing would drop steps.
  std::uint32_t now = platform::TickCount();
  // The unsigned difference stays right when the millisecond counter wraps. With a tick of 1/60
  // second the limit is 12.5 ms.
  float elapsed = static_cast<float>(now - g_Maps.lastStep) / 1000.0f;
  if (elapsed >= g_Maps.tick * 0.75f) {
    StepKeyRepeat();
    g_Maps.lastStep = now;
  } else {
    // Between steps the counters stand still and the repeat bits are cleared, so one repeat is not
    // seen by two builds.
    g_Maps.repeat.fill(0);
  }
}

bool IsKeyDown(int key) { return key >= 0 && key < kInputKeyCount && Bit(g_Maps.now, key); }
bool IsKeyPressed(int key) { return key >= 0 && key < kInputKeyCount && Bit(g_Maps.pressed, key); }
bool IsKeyReleased(int key) { return key >= 0 && key < kInputKeyCount && Bit(g_Maps.released, key); }
bool IsKeyRepeat(int key) { return key >= 0 && key < kInputKeyCount && Bit(g_Maps.repeat, key); }

void GetMouseDelta(MouseDelta& out) { out = g_Maps.mouse; }

void BuildInputState(InputState& state) {
  UpdateInput();
  state.held = state.pressed = state.released = state.repeat = 0;
  for (const KeyRow& row : g_KeyTable) {
    if (Bit(g_Maps.now, row.key)) state.held |= row.bit;
    if (Bit(g_Maps.pressed, row.key)) state.pressed |= row.bit;
    if (Bit(g_Maps.released, row.key)) state.released |= row.bit;
    if (Bit(g_Maps.repeat, row.key)) state.repeat |= row.bit;
  }
  std::int32_t x, y;
  bool overWindow = platform::ReadPointerPosition(x, y);
  // Outside the 800 by 600 picture mouseX and mouseY keep their last inside position.
  bool inside = overWindow && x >= 0 && x < 800 && y >= 0 && y < 600;
  if (inside) {
    state.mouseX = x;
    state.mouseY = y;
  }
  state.wheel = g_Maps.mouse.wheel;
  // Clicks outside the picture are dropped, but the released bits stay, so a button pressed inside
  // and let go outside still reports its release.
  if (!inside) {
    state.held &= ~kInputMouseBits;
    state.pressed &= ~kInputMouseBits;
    state.repeat &= ~kInputMouseBits;
  }
  // A typed character shows up in held for one build only, since the flag is used up here.
  if (g_CharPending) {
    state.held |= INPUT_CHAR;
    g_CharPending = false;
  }
}

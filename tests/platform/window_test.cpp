/*
 * Checks the program's window from the outside, through SDL events going in and window events,
 * input state, pixels and frame counts coming out. The fixture opens a window for an 800 by 600
 * picture with a small menu. A pushed SDL event takes effect once the window polls it, so the
 * tests drain the queue between a push and the check. Positions in the picture count from its own
 * corner, which lies below the menu bar and, in a window of another shape, inside a letterbox.
 */
#include "platform/window.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/input.h"
#include "platform/text.h"

namespace {

using platform::Window;
using platform::WindowEvent;

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Key and pointer state is read through free functions and not through the window, so a key
    // that one test leaves held would show up in the next.
    platform::ResetInputDevices();
    window_ = Window::Create("Velmaris・体験版", 800, 600);
    ASSERT_TRUE(window_);
    window_->SetMenu(&menu_);
    WindowEvent event;
    // Opening a window queues events of its own, which would mix with those a test pushes.
    while (window_->PollEvent(event)) {
    }
  }
  // Polling until the queue is empty is also what brings the key and pointer state up to date, so
  // some tests call this and drop the result.
  std::vector<WindowEvent> Events() {
    std::vector<WindowEvent> events;
    WindowEvent event;
    while (window_->PollEvent(event)) events.push_back(event);
    return events;
  }
  // The ids of the command events among Events().
  std::vector<int> Commands() {
    // This drains the whole queue: events of other types are lost, and a second call sees just
    // what was pushed since.
    std::vector<int> ids;
    for (const WindowEvent& e : Events())
      if (e.type == WindowEvent::Type::Command) ids.push_back(e.value);
    return ids;
  }
  // SDL_PushEvent copies the event, so the local may go out of scope. The modifiers travel in the
  // event itself; no modifier key has to be pressed first.
  void Key(SDL_Scancode scancode, bool down, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
  }
  // The window is given the address of this menu. Members are destroyed in reverse order, so
  // standing before window_ makes the menu outlive it.
  platform::Menu menu_{{platform::MenuItem{0, "システム", false, true, false, {platform::MenuItem{7, "終了(&X)"}}}}};
  std::unique_ptr<Window> window_;
};

TEST_F(WindowTest, PresentedPixelsShowAtThePicturePlaceBelowTheMenuBar) {
  ASSERT_GT(window_->MenuBarHeight(), 0);
  std::vector<std::uint32_t> picture(800 * 600, 0);
  for (int y = 100; y < 150; ++y)
    for (int x = 200; x < 260; ++x) picture[y * 800 + x] = 0xFF00FF00u;  // B 0, G 255, R 0, transparency 255
  platform::PresentImage image{reinterpret_cast<const std::uint8_t*>(picture.data()), 800 * 4, 800, 600};
  // Right and bottom are exclusive: the green block fills x 200 to 259 and y 100 to 149, hence 260
  // and 150. The checks below take pixels just inside and just outside these edges, so a shift by
  // one pixel fails.
  window_->Present(image, platform::PresentRect{200, 100, 260, 150});
  window_->ShowFrame();
  int width = 0, height = 0;
  std::vector<std::uint32_t> frame = window_->CaptureFrame(width, height);
  ASSERT_EQ(width, 800);
  ASSERT_EQ(height, 600 + window_->MenuBarHeight());
  ASSERT_EQ(frame.size(), static_cast<std::size_t>(width * height));
  int bar = window_->MenuBarHeight();
  // The mask drops the top byte, so just the colour is compared.
  auto at = [&](int x, int y) { return frame[y * width + x] & 0xFFFFFFu; };
  EXPECT_EQ(at(200, bar + 100), 0x00FF00u);  // the fourth byte is no alpha
  EXPECT_EQ(at(259, bar + 149), 0x00FF00u);
  EXPECT_EQ(at(199, bar + 100), 0u);
  EXPECT_EQ(at(200, bar + 150), 0u);
  EXPECT_NE(at(300, bar / 2), 0u);  // the menu bar is drawn above the picture
}

TEST_F(WindowTest, AcceleratorsBecomeCommandsAndKeysFeedTheKeyState) {
  // A row gives the key, whether Alt and Ctrl must be held, and the command id.
  window_->SetAccelerators({{platform::dik::kReturn, true, false, 40001},
                            {platform::dik::kZ, false, true, 40012},
                            {platform::dik::kF10, false, false, 7}});
  Key(SDL_SCANCODE_RETURN, true, KMOD_LALT);
  Key(SDL_SCANCODE_RETURN, false, KMOD_LALT);
  Key(SDL_SCANCODE_Z, true, KMOD_LCTRL);
  // Return without Alt matches no row, so no third command comes. It does leave the key held for
  // the state check below.
  Key(SDL_SCANCODE_RETURN, true);
  EXPECT_EQ(Commands(), (std::vector<int>{40001, 40012}));
  std::uint8_t keys[256];
  ASSERT_TRUE(platform::ReadKeyboardState(keys));
  // 0x80 is the bit of a key that is down. Return was released once and pressed again, and Z was
  // never released.
  EXPECT_EQ(keys[platform::dik::kReturn], 0x80);
  EXPECT_EQ(keys[platform::dik::kZ], 0x80);

  Key(SDL_SCANCODE_F10, true);
  Key(SDL_SCANCODE_F10, false);
  EXPECT_EQ(Commands(), (std::vector<int>{7}));
  menu_.EnableItem(7, false);  // a greyed item's accelerator sends nothing
  Key(SDL_SCANCODE_F10, true);
  EXPECT_EQ(Commands(), (std::vector<int>{}));
}

TEST_F(WindowTest, CloseFocusRepaintAndCharacters) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = 0;
  for (Uint8 kind : {SDL_WINDOWEVENT_CLOSE, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED,
                     SDL_WINDOWEVENT_EXPOSED}) {
    e.window.event = kind;
    SDL_PushEvent(&e);
  }
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::string utf8 = platform::Cp932ToUtf8("aあ");
  // SDL delivers typed text as UTF-8, so the CP932 literal is converted before it goes in.
  std::snprintf(text.text.text, sizeof text.text.text, "%s", utf8.c_str());
  SDL_PushEvent(&text);
  std::vector<WindowEvent> events = Events();
  std::vector<WindowEvent::Type> types;
  std::vector<int> chars;
  for (const WindowEvent& ev : events) {
    types.push_back(ev.type);
    if (ev.type == WindowEvent::Type::Char) chars.push_back(ev.value);
    if (ev.type == WindowEvent::Type::Repaint) {
      // An exposed window asks for the whole picture again.
      EXPECT_EQ(ev.rect, (platform::PresentRect{0, 0, 800, 600}));
    }
  }
  using T = WindowEvent::Type;
  EXPECT_EQ(types, (std::vector<T>{T::Close, T::Deactivate, T::Activate, T::Repaint, T::Char, T::Char, T::Char}));
  // Characters arrive as CP932 bytes, one event each: "a" gives one and the double-byte character
  // gives two, 0x82 and then 0xA0.
  EXPECT_EQ(chars, (std::vector<int>{'a', 0x82, 0xA0}));
}

TEST_F(WindowTest, PointerPositionsMapToPictureCoordinates) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 10;
  e.motion.y = 5;
  SDL_PushEvent(&e);
  Events();
  std::int32_t x, y;
  ASSERT_TRUE(platform::ReadPointerPosition(x, y));
  EXPECT_EQ(x, 10);
  EXPECT_EQ(y, 5 - window_->MenuBarHeight());  // over the menu bar: above the picture
}

// An idle frame draws and presents nothing; a change of the picture, of the UI (a hover, an
// open menu) or of the window's state draws one.
TEST_F(WindowTest, OnlyAFrameThatChangedIsPresented) {
  // The first ShowFrame settles what is still pending, so the count starts from an idle window.
  // Two frames follow the change: a result of 1 says that the change was drawn and also that the
  // frame after it was skipped.
  auto presents = [&](const std::function<void()>& change) {
    window_->ShowFrame();
    std::uint64_t before = window_->PresentedFrames();
    if (change) change();
    Events();
    window_->ShowFrame();
    window_->ShowFrame();
    return window_->PresentedFrames() - before;
  };
  auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
  auto motion = [&](int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    push(e);
  };
  // The result is dropped, since a window just opened may still have something to draw.
  presents({});
  EXPECT_EQ(presents({}), 0u) << "idle";
  std::vector<std::uint32_t> picture(800 * 600, 0x00123456u);
  platform::PresentImage image{reinterpret_cast<const std::uint8_t*>(picture.data()), 800 * 4, 800, 600};
  EXPECT_EQ(presents([&] { window_->Present(image, platform::PresentRect{0, 0, 10, 10}); }), 1u) << "picture";
  EXPECT_EQ(presents([&] { motion(20, window_->MenuBarHeight() / 2); }), 1u) << "hover on the menu";
  EXPECT_EQ(presents([&] { motion(400, 300); }), 1u) << "hover off the menu";
  // The pointer was already off the menu, so this move alters nothing that is drawn.
  EXPECT_EQ(presents([&] { motion(401, 300); }), 0u) << "a move over the picture";
  EXPECT_EQ(presents([&] {
              SDL_Event e{};
              e.type = SDL_WINDOWEVENT;
              e.window.event = SDL_WINDOWEVENT_EXPOSED;
              push(e);
            }),
            1u)
      << "uncovered";
  EXPECT_EQ(presents([&] { window_->SetMenuBarShown(false); }), 1u) << "menu bar hidden";
}

// The picture's place and the pointer's mapping follow the size the window really has: in full
// screen from the start, back in a window, and after the window was resized from outside.
TEST_F(WindowTest, PlacementAndPointerFollowTheRealSize) {
  auto pointer = [&](int windowX, int windowY) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = windowX;
    e.motion.y = windowY;
    SDL_PushEvent(&e);
    Events();
    std::int32_t x, y;
    platform::ReadPointerPosition(x, y);
    return std::pair<int, int>(x, y);
  };
  // Letterboxed into the area below the shown menu bar (none on the full screen); the centre of
  // the picture is the picture's centre and its corner the picture's (0, 0).
  auto check = [&](const char* when) {
    int w = 0, h = 0;
    window_->OutputSize(w, h);
    int top = window_->IsFullScreen() ? 0 : window_->MenuBarHeight();
    Window::Placement p = window_->PicturePlacement();
    // The picture keeps 4:3 and fills either the width or the height left under the bar; 1 pixel
    // is allowed for rounding. With a bar of 20, a 1000 by 700 window leaves 680 rows. The full
    // width would need 750, so the height decides: 680 by 906, with x at (1000 - 906) / 2 = 47 and
    // y at 20.
    EXPECT_TRUE((p.width == w && std::abs(p.height - w * 3 / 4) <= 1) ||
                (p.height == h - top && std::abs(p.width - (h - top) * 4 / 3) <= 1))
        << when << ": " << p.width << "x" << p.height << " in " << w << "x" << h;
    EXPECT_EQ(p.x, (w - p.width) / 2) << when;
    EXPECT_EQ(p.y, top + (h - top - p.height) / 2) << when;
    EXPECT_EQ(pointer(p.x, p.y), (std::pair<int, int>(0, 0))) << when;
    EXPECT_EQ(pointer(p.x + p.width / 2, p.y + p.height / 2), (std::pair<int, int>(400, 300))) << when;
  };

  ASSERT_TRUE(window_->OpenDevice(0));
  std::vector<platform::DisplayMode> modes = window_->Modes(0);
  ASSERT_GE(modes.size(), 3u);
  EXPECT_EQ(modes[0].width, 800);
  EXPECT_EQ(modes[0].height, 600);
  ASSERT_TRUE(window_->SetFullScreenMode(modes[1]));
  EXPECT_TRUE(window_->IsFullScreen());
  SDL_DisplayMode desktop;
  ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
  int w = 0, h = 0;
  window_->OutputSize(w, h);
  // The output keeps the desktop's size although modes[1] was asked for.
  EXPECT_EQ(w, desktop.w);
  EXPECT_EQ(h, desktop.h);
  check("full screen");

  window_->SetWindowed();
  EXPECT_FALSE(window_->IsFullScreen());
  Window::Placement p = window_->PicturePlacement();
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, window_->MenuBarHeight());
  // Back in a window the picture is shown at its own size, with no border around it.
  EXPECT_EQ(p.width, 800);
  EXPECT_EQ(p.height, 600);
  check("windowed");

  // This goes to SDL directly, past the Window class, which has to learn of the new size from the
  // events polled next.
  SDL_SetWindowSize(window_->NativeWindow(), 1000, 700);
  Events();
  window_->OutputSize(w, h);
  EXPECT_EQ(w, 1000);
  check("resized");
}

// With no display named at all, SDL falls back to its offscreen driver; the program then has no
// window, instead of one nobody sees whose boxes nobody can answer.
TEST(WindowWithoutDisplay, TheOffscreenFallbackGivesNoWindow) {
  const char* names[] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
  // The values are copied into strings because unsetenv may invalidate the pointers getenv
  // returned.
  std::vector<std::pair<std::string, std::string>> saved;
  for (const char* name : names)
    if (const char* value = std::getenv(name)) saved.emplace_back(name, value);
  for (const char* name : names) unsetenv(name);
  std::string fallback;
  // A trial start shows which driver SDL picks in the bare environment; the test has a meaning
  // only for "offscreen".
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
    fallback = SDL_GetCurrentVideoDriver();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  std::unique_ptr<Window> window = fallback == "offscreen" ? Window::Create("test", 800, 600) : nullptr;
  bool available = fallback == "offscreen" && platform::VideoAvailable();
  // All that depends on the bare environment has run by now. The skip and the checks come after
  // this line, so that none of them can leave the test with the variables still unset.
  for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
  if (fallback != "offscreen") GTEST_SKIP() << "this machine has another driver without a display: " << fallback;
  EXPECT_EQ(window, nullptr);
  EXPECT_FALSE(available);
}

}  // namespace

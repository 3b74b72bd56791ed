/*
 * Runs one SDL window that shows a fixed-size picture held in memory through a texture, with Dear
 * ImGui layers drawn over it. SDL events pass through Translate, which feeds ImGui, the input
 * devices and the queue that PollEvent and WaitEvent read. BuildUi makes a UI frame, its draw data
 * is taken into ui_ or box_, and the layers are drawn and presented only when that data changed or
 * redraw_ is set. Two ImGui contexts share one font atlas, so a message box can run its own frames
 * while a frame of the window's UI is still open.
 */
#include "platform/window.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>

#include "platform/debug_output.h"
#include "platform/input.h"
#include "platform/message_box_ui.h"
#include "platform/text.h"
#include "platform/ui_menu_bar.h"

namespace platform {

namespace {

constexpr float kUiFontSize = 16.0f;

// The index serves both the three-element arrays of UiPointer and SetMouseButton. Other buttons
// give -1, which callers must test before indexing.
int MouseButtonIndex(std::uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

// Each UI context gets the same look and the back-ends of this window.
void InitUiContext(SDL_Window* window, SDL_Renderer* renderer) {
  ImGuiIO& io = ImGui::GetIO();
  // Null names keep ImGui from writing its settings and log files into the working directory.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  ImGui::StyleColorsLight();
  // Edit fields are white on the light dialog: a frame shows where they are.
  ImGui::GetStyle().FrameBorderSize = 1.0f;
  ImGui_ImplSDL2_InitForSDLRenderer(window);
  ImGui_ImplSDLRenderer_Init(renderer);
}

// Works on the current context, as InitUiContext does, so the caller selects each context first
// and the renderer must still exist.
void ShutdownUiContext() {
  ImGui_ImplSDLRenderer_Shutdown();
  ImGui_ImplSDL2_Shutdown();
}

// Without a display SDL falls back to its offscreen driver: the game would run unseen, with
// boxes that nobody can answer. A driver without a display is used only when asked for by name
// (the tests ask for the dummy one).
bool InitVideo() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  // SDL_GetHint also reads the environment, so an offscreen driver named there counts as asked for
  // and is accepted.
  if ((!asked || !*asked) && SDL_strcasecmp(SDL_GetCurrentVideoDriver(), "offscreen") == 0) {
    // The init succeeded, so it has to be given back before failure is reported. The error is set
    // afterwards, for Create to log.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_SetError("no display");
    return false;
  }
  return true;
}

}  // namespace

// SDL counts the inits of a subsystem, so this probe can run while a window exists without ending
// that window's video.
bool VideoAvailable() {
  if (!InitVideo()) return false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

// The object is filled in stages. An early return destroys it through ~Window, which releases just
// the parts already made.
std::unique_ptr<Window> Window::Create(const std::string& titleCp932, int pictureWidth, int pictureHeight) {
  std::unique_ptr<Window> w(new Window);
  // Both SDL_QUIT and the window's own close event are translated to Close; without this hint
  // closing the last window would queue two.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // The software renderer's window surface goes straight to X (MIT-SHM): otherwise SDL first
  // opens a hidden OpenGL window to test the driver, which on a software GL costs a good part
  // of the start before the first frame.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!InitVideo()) {
    DebugOutput(("SDL video: " + std::string(SDL_GetError()) + "\n").c_str());
    return nullptr;
  }
  // Set as soon as video is up, so that the destructor balances this init even when a later step
  // fails.
  w->videoInitialised_ = true;
  w->pictureWidth_ = pictureWidth;
  w->pictureHeight_ = pictureHeight;
  w->picture_.assign(static_cast<std::size_t>(pictureWidth) * pictureHeight, 0);

  IMGUI_CHECKVERSION();
  w->uiContext_ = ImGui::CreateContext();
  // With no other context current, CreateContext makes the new one current, so this atlas belongs
  // to uiContext_ and boxContext_ below only borrows it.
  ImFontAtlas* fonts = ImGui::GetIO().Fonts;
  w->fonts_.Load(fonts, kUiFontSize);
  w->boxContext_ = ImGui::CreateContext(fonts);
  ImGui::SetCurrentContext(w->uiContext_);
  // One line of text with the padding above and below: a vertical padding of 3 gives 16 + 3 * 2 =
  // 22 pixels.
  w->menuBarHeight_ = static_cast<int>(kUiFontSize + ImGui::GetStyle().FramePadding.y * 2);

  std::string title = Cp932ToUtf8(titleCp932);
  w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, pictureWidth,
                                pictureHeight + w->menuBarHeight_, SDL_WINDOW_SHOWN);
  if (w->window_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, 0);
  // The software renderer is the second try. If the window itself failed, renderer_ stays null and
  // the check below reports it.
  if (w->window_ && !w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!w->renderer_ || !w->CreatePictureSurface(pictureWidth, pictureHeight)) {
    DebugOutput(("SDL window: " + std::string(SDL_GetError()) + "\n").c_str());
    return nullptr;
  }
  // Each context needs back-ends of its own. uiContext_ comes last so that it stays current, since
  // Translate and BuildUi work on whichever context is current.
  ImGui::SetCurrentContext(w->boxContext_);
  InitUiContext(w->window_, w->renderer_);
  ImGui::SetCurrentContext(w->uiContext_);
  InitUiContext(w->window_, w->renderer_);
  w->uiReady_ = true;
  w->thread_ = std::this_thread::get_id();
  SDL_StartTextInput();
  // The presenter keeps a raw pointer to the window, which is why the destructor puts the previous
  // presenter back before it tears anything down.
  Window* self = w.get();
  w->previousPresenter_ = SetWindowMessageBoxPresenter(
      [self](const MessageBoxRequest& request) { return RunWindowMessageBox(*self, request); });
  return w;
}

// Undoes Create in reverse, testing each part because Create may have stopped early. The back-ends
// are shut down while their contexts and the renderer exist, and the texture goes before the
// renderer that owns it.
Window::~Window() {
  if (uiReady_) {
    SetWindowMessageBoxPresenter(std::move(previousPresenter_));
    ImGui::SetCurrentContext(boxContext_);
    ShutdownUiContext();
    ImGui::SetCurrentContext(uiContext_);
    ShutdownUiContext();
  }
  // The box context goes first, as it borrows the atlas that uiContext_ owns.
  if (boxContext_) ImGui::DestroyContext(boxContext_);
  if (uiContext_) ImGui::DestroyContext(uiContext_);
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::SetMenuBarShown(bool shown) {
  if (menuShown_ == shown) return;
  menuShown_ = shown;
  Invalidate();
  if (!fullScreen_) FitWindowToPicture();
}

// The window changes size and the picture does not: a 640 by 480 picture with a 22 pixel bar gives
// a 640 by 502 window, and 640 by 480 once the bar is hidden.
void Window::FitWindowToPicture() {
  int barHeight = (menu_ && menuShown_) ? menuBarHeight_ : 0;
  SDL_SetWindowSize(window_, pictureWidth_, pictureHeight_ + barHeight);
}

Window::Placement Window::PicturePlacement() const {
  // From the size the renderer really draws at, never from the size asked for: a window
  // manager may refuse or delay a size, and full screen is whatever the desktop gives.
  int w = 0, h = 0;
  OutputSize(w, h);
  int top = (!fullScreen_ && menu_ && menuShown_) ? menuBarHeight_ : 0;
  h = std::max(h - top, 0);
  if (w == pictureWidth_ && h == pictureHeight_) return {0, top, w, h};
  // Letterboxed at the picture's aspect ratio.
  int width = w, height = static_cast<int>(static_cast<long long>(w) * pictureHeight_ / pictureWidth_);
  // The full width is tried first. A 640 by 480 picture in a 1920 by 1080 area would need a height
  // of 1440, so the height is held at 1080, the width becomes 1440 and the picture starts at x =
  // 240.
  if (height > h) {
    height = h;
    width = static_cast<int>(static_cast<long long>(h) * pictureWidth_ / pictureHeight_);
  }
  return {(w - width) / 2, top + (h - height) / 2, width, height};
}

void Window::OutputSize(int& width, int& height) const {
  width = height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) SDL_GetWindowSize(window_, &width, &height);
}

void Window::MapToPicture(int windowX, int windowY, int& x, int& y) const {
  // Events come in window units, the placement is in output pixels.
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  OutputSize(ow, oh);
  // On a high-density display the output has more pixels than the window has units: with a window
  // 800 wide and an output of 1600, x = 100 becomes 200.
  if (ww > 0 && wh > 0 && (ow != ww || oh != wh)) {
    windowX = static_cast<int>(static_cast<long long>(windowX) * ow / ww);
    windowY = static_cast<int>(static_cast<long long>(windowY) * oh / wh);
  }
  Placement p = PicturePlacement();
  // The result is not clamped, so a point on the menu bar or a letterbox edge lies outside the
  // picture's range. Negative values round down: one pixel left of a 320 wide picture shown at 640
  // gives -1, where plain division would give 0 and count as inside.
  auto map = [](int v, int origin, int size, int picture) {
    // A picture with no visible area has no inside, and dividing by its size must be avoided.
    if (size <= 0) return -1;
    long long d = static_cast<long long>(v - origin) * picture;
    return static_cast<int>(d >= 0 ? d / size : (d - size + 1) / size);
  };
  x = map(windowX, p.x, p.width, pictureWidth_);
  y = map(windowY, p.y, p.height, pictureHeight_);
}

bool Window::PollEvent(WindowEvent& event) {
  // SDL is read only once the own queue is empty. The queue is tested again because many SDL
  // events translate to nothing.
  if (events_.empty()) Drain();
  if (events_.empty()) return false;
  event = events_.front();
  events_.pop_front();
  return true;
}

bool Window::WaitEvent(WindowEvent& event, std::uint32_t timeoutMs) {
  if (events_.empty()) {
    SDL_Event e;
    // The one event that ends the wait may queue nothing, a key release for example. PollEvent
    // then drains the rest, and the call can return false before the timeout is over.
    if (SDL_WaitEventTimeout(&e, static_cast<int>(timeoutMs))) Translate(e);
  }
  return PollEvent(event);
}

void Window::Drain() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) Translate(e);
}

void Window::TrackUiPointer(const SDL_Event& e) {
  UiPointer& p = uiPointer_;
  switch (e.type) {
    case SDL_MOUSEMOTION:
      p.x = static_cast<float>(e.motion.x);
      p.y = static_cast<float>(e.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      p.x = static_cast<float>(e.button.x);
      p.y = static_cast<float>(e.button.y);
      if (int b = MouseButtonIndex(e.button.button); b >= 0) {
        p.down[b] = e.type == SDL_MOUSEBUTTONDOWN;
        // Kept apart from down, which a quick release clears again; BuildUi resets it after one
        // frame has seen the press.
        if (p.down[b]) p.pressed[b] = true;
      }
      break;
    case SDL_WINDOWEVENT:
      // A point far from all widgets, so that nothing stays hovered after the pointer has left the
      // window.
      if (e.window.event == SDL_WINDOWEVENT_LEAVE) p.x = p.y = -1e30f;
      break;
    default: break;
  }
}

void Window::Translate(const SDL_Event& e) {
  ImGui_ImplSDL2_ProcessEvent(&e);
  TrackUiPointer(e);
  // The capture flags were set by the last UI frame of the current context, which is the box's
  // while a box runs.
  const ImGuiIO& io = ImGui::GetIO();
  switch (e.type) {
    case SDL_QUIT: events_.push_back({WindowEvent::Type::Close}); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      std::uint8_t code = KeyCodeOfScancode(e.key.keysym.scancode);
      if (code && (e.type == SDL_KEYUP || !InModal())) SetKeyDown(code, e.type == SDL_KEYDOWN);
      // Unlike the device state above, this event is queued during a modal dialog too. Repeats of
      // a held key are dropped.
      if (code && e.type == SDL_KEYDOWN && !e.key.repeat) {
        WindowEvent key{WindowEvent::Type::KeyDown};
        key.value = code;
        events_.push_back(key);
      }
      // A text field being edited keeps its keys from firing commands. Alt and Ctrl must match
      // exactly, so Ctrl+S does not trigger an entry for S alone.
      if (e.type == SDL_KEYDOWN && !e.key.repeat && !io.WantTextInput && !InModal()) {
        bool alt = (e.key.keysym.mod & KMOD_ALT) != 0, ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
        for (const Accelerator& a : accelerators_) {
          if (code == a.key && alt == a.alt && ctrl == a.ctrl) {
            // As with a menu item: a greyed command is not sent.
            const MenuItem* item = menu_ ? menu_->Find(a.command) : nullptr;
            // Only an item that is found and greyed holds the command back; one that no menu lists
            // is still sent.
            if (item && !item->enabled) break;
            WindowEvent command{WindowEvent::Type::Command};
            command.value = a.command;
            events_.push_back(command);
            break;
          }
        }
      }
      break;
    }
    case SDL_TEXTINPUT: {
      std::optional<std::string> cp932 = Utf8ToCp932(e.text.text);
      if (!cp932) break;  // no CP932 form
      // A character can take two bytes, and each is queued as its own Char event. The unsigned
      // cast keeps a byte such as 0x83 at 131 where a signed char would give -125.
      for (char c : *cp932) {
        WindowEvent ch{WindowEvent::Type::Char};
        ch.value = static_cast<unsigned char>(c);
        events_.push_back(ch);
      }
      break;
    }
    case SDL_MOUSEMOTION: {
      int x, y;
      MapToPicture(e.motion.x, e.motion.y, x, y);
      SetPointerPosition(x, y, true);
      // The relative motion is passed on in window units, not scaled to the picture as the
      // position is.
      AddMouseMotion(e.motion.xrel, e.motion.yrel);
      WindowEvent move{WindowEvent::Type::MouseMove};
      move.windowY = e.motion.y;
      move.overUi = io.WantCaptureMouse;
      events_.push_back(move);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int button = MouseButtonIndex(e.button.button);
      // A click on the menu is no click on the picture; a release always reaches the game.
      if (button >= 0 && (e.type == SDL_MOUSEBUTTONUP || (!io.WantCaptureMouse && !InModal())))
        SetMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_MOUSEWHEEL:
      if (!io.WantCaptureMouse && !InModal()) AddMouseWheel(e.wheel.y);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: events_.push_back({WindowEvent::Type::Close}); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          SetInputFocus(true);
          events_.push_back({WindowEvent::Type::Activate});
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          SetInputFocus(false);
          events_.push_back({WindowEvent::Type::Deactivate});
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: Invalidate(); break;
        case SDL_WINDOWEVENT_EXPOSED: {
          Invalidate();
          WindowEvent repaint{WindowEvent::Type::Repaint};
          // The whole picture is asked for, whatever part of the window was uncovered.
          repaint.rect = PresentRect{0, 0, pictureWidth_, pictureHeight_};
          events_.push_back(repaint);
          break;
        }
        case SDL_WINDOWEVENT_LEAVE: {
          std::int32_t x, y;
          // The last position is kept and only the flag passed with it changes, so the pointer
          // does not jump when it leaves.
          ReadPointerPosition(x, y);
          SetPointerPosition(x, y, false);
          break;
        }
        default: break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: Invalidate(); break;
    default: break;
  }
}

void Window::RebuildStaleFonts() {
  // The atlas is locked while any context is inside a frame: a box inside a dialog's frame
  // shows the glyphs the atlas has, and the next frame of the window gets the rest.
  if (uiFrameDepth_ > 0 || !fonts_.Stale()) return;
  // The caller's context is put back at the end, because BuildUi goes on to build its frame in it.
  ImGuiContext* current = ImGui::GetCurrentContext();
  fonts_.Rebuild();
  // Each back-end holds its own texture of the shared atlas, so both have to be dropped.
  for (ImGuiContext* context : {uiContext_, boxContext_}) {
    ImGui::SetCurrentContext(context);
    ImGui_ImplSDLRenderer_DestroyFontsTexture();  // made again by the context's next frame
  }
  ImGui::SetCurrentContext(current);
  // Without a box the coming frame replaces ui_ anyway. While a box runs ShowFrame returns early,
  // so the old glyph positions would stay in use against the new atlas.
  if (boxOpen_) ui_.Clear();  // drawn from the old atlas
  Invalidate();
}

void Window::BuildUi(const std::function<void()>& ui) {
  // Done before the depth is raised, so a count above 0 there means that another frame is still
  // open.
  RebuildStaleFonts();
  // The destructor lowers the count even when ui throws. A box opened from a dialog's button
  // raises it to 2.
  struct FrameDepth {
    int& depth;
    explicit FrameDepth(int& d) : depth(++d) {}
    ~FrameDepth() { --depth; }
  } frame(uiFrameDepth_);
  ImGui_ImplSDLRenderer_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  // Set after the back-end's new frame, which fills in the mouse state itself, and before
  // ImGui::NewFrame, which reads it. A click that began and ended between two frames is shown as
  // held for this frame and released in the next.
  io.MousePos = ImVec2(uiPointer_.x, uiPointer_.y);
  for (int b = 0; b < 3; ++b) {
    io.MouseDown[b] = uiPointer_.down[b] || uiPointer_.pressed[b];
    uiPointer_.pressed[b] = false;
  }
  ImGui::NewFrame();
  if (ui) ui();
  ImGui::Render();
}

void Window::ShowFrame(const std::function<void()>& ui, bool modal) {
  if (boxOpen_) return;  // the box's loop draws the window meanwhile
  int command = 0;
  BuildUi([&] {
    if (menu_ && menuShown_) command = DrawMenuBar(*menu_, !modal && !InModal());
    if (ui) ui();
  });
  // The draw data belongs to ImGui and lasts only until the context's next frame, so it is taken
  // right after BuildUi.
  PresentIfChanged(ui_.Take(*ImGui::GetDrawData()));
  if (command) {
    WindowEvent event{WindowEvent::Type::Command};
    event.value = command;
    events_.push_back(event);
  }
}

// Needs boxContext_ to be current, which MessageBoxScope sees to. ui_ is left alone, so
// RenderLayers can still draw the window's UI beneath the box.
void Window::ShowMessageBoxFrame(const std::function<void()>& ui) {
  BuildUi(ui);
  PresentIfChanged(box_.Take(*ImGui::GetDrawData()));
}

void Window::PresentIfChanged(bool uiChanged) {
  // An idle frame costs no drawing and no present: the window keeps showing the last one.
  if (!uiChanged && !redraw_) return;
  redraw_ = false;
  RenderLayers();
  SDL_RenderPresent(renderer_);
  ++presentedFrames_;
}

// The order of drawing is the order of depth. It uses the kept draw data and needs no open UI
// frame, so CaptureFrame can repeat the last image; a cleared layer has no data and is skipped.
void Window::RenderLayers() {
  DrawPicture();
  if (ImDrawData* data = ui_.Data()) ImGui_ImplSDLRenderer_RenderDrawData(data);
  if (boxOpen_)
    if (ImDrawData* data = box_.Data()) ImGui_ImplSDLRenderer_RenderDrawData(data);
}

std::vector<std::uint32_t> Window::CaptureFrame(int& width, int& height) {
  // Drawn again and read before it is presented: a presented buffer has no defined content.
  OutputSize(width, height);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  RenderLayers();
  // The row length is four bytes for each ARGB pixel. On failure the caller gets an empty vector,
  // though width and height are set.
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) != 0)
    pixels.clear();
  SDL_RenderPresent(renderer_);
  return pixels;
}

// ImGui's current context is by default one global pointer, so a box run from another thread would
// switch it under the window's frames.
bool Window::CanShowMessageBox() const {
  return uiReady_ && !boxOpen_ && std::this_thread::get_id() == thread_;
}

// modal_ is built before this body and ends after the destructor's body, so the window is modal
// for as long as boxOpen_ is set.
Window::MessageBoxScope::MessageBoxScope(Window& window) : window_(window), modal_(window) {
  window_.boxOpen_ = true;
  // Drops what an earlier box left, so that it cannot show before the first frame of this one.
  window_.box_.Clear();
  ImGui::SetCurrentContext(window_.boxContext_);
}

Window::MessageBoxScope::~MessageBoxScope() {
  window_.boxOpen_ = false;
  window_.box_.Clear();
  // The window's UI may be unchanged beneath the box, and then nothing else would cause the
  // present that removes the box from the screen.
  window_.Invalidate();
  ImGui::SetCurrentContext(window_.uiContext_);
  // The box took the releases of keys the window's UI saw go down.
  ImGuiIO& io = ImGui::GetIO();
  std::fill(std::begin(io.KeysDown), std::end(io.KeysDown), false);
  io.KeyCtrl = io.KeyShift = io.KeyAlt = io.KeySuper = false;
}

void Window::Present(const PresentImage& image, const PresentRect& rect) {
  // Image and picture share one coordinate system, and both are indexed directly below, so the
  // rectangle is clipped to both: 600 to 700 on a picture 640 wide copies 600 to 640. An empty
  // result changes nothing.
  PresentRect r{std::max(rect.left, 0), std::max(rect.top, 0), std::min({rect.right, image.width, pictureWidth_}),
                std::min({rect.bottom, image.height, pictureHeight_})};
  if (r.right <= r.left || r.bottom <= r.top) return;
  for (std::int32_t y = r.top; y < r.bottom; ++y) {
    const std::uint32_t* row = image.Row(y);
    std::copy(row + r.left, row + r.right, picture_.begin() + static_cast<std::ptrdiff_t>(y) * pictureWidth_ + r.left);
  }
  Invalidate();
  // Without a texture just picture_ is updated, and CreatePictureSurface uploads it later.
  if (texture_) {
    SDL_Rect area{r.left, r.top, r.right - r.left, r.bottom - r.top};
    // The source starts at the rectangle's first pixel, while the row length stays that of the
    // full picture, in bytes.
    SDL_UpdateTexture(texture_, &area, picture_.data() + static_cast<std::size_t>(r.top) * pictureWidth_ + r.left,
                      pictureWidth_ * 4);
  }
}

void Window::DrawPicture() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  // After ReleasePictureSurface there is no texture, and the window stays black beneath the UI.
  if (texture_) {
    Placement p = PicturePlacement();
    SDL_Rect dst{p.x, p.y, p.width, p.height};
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
  }
}

void Window::UploadPicture() {
  Invalidate();
  if (texture_) SDL_UpdateTexture(texture_, nullptr, picture_.data(), pictureWidth_ * 4);
}

std::vector<DisplayDevice> Window::Devices() {
  std::vector<DisplayDevice> devices;
  int count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < count; ++i) {
    const char* name = SDL_GetDisplayName(i);
    // A display without a name gets an empty one; a name with no CP932 form becomes "Display".
    std::string cp932 = Utf8ToCp932(name ? name : "").value_or("Display");
    devices.push_back(DisplayDevice{cp932, "display" + std::to_string(i)});
  }
  return devices;
}

std::vector<DisplayMode> Window::Modes(int device) {
  std::vector<DisplayMode> modes;
  SDL_DisplayMode desktop;
  int refresh = SDL_GetDesktopDisplayMode(device, &desktop) == 0 ? desktop.refresh_rate : 0;
  // The picture's size is listed whether or not the display has such a mode, with a refresh rate
  // of 0 if the desktop's is unknown. The display's own modes follow, and equal entries are not
  // merged.
  for (int depth : {16, 24, 32}) modes.push_back(DisplayMode{pictureWidth_, pictureHeight_, depth, refresh});
  int count = SDL_GetNumDisplayModes(device);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(device, i, &m) == 0)
      modes.push_back(DisplayMode{m.w, m.h, static_cast<std::int32_t>(SDL_BITSPERPIXEL(m.format)), m.refresh_rate});
  }
  return modes;
}

bool Window::OpenDevice(int device) {
  // SDL may report no displays or a negative error code; device 0 is accepted even then. The index
  // is merely stored until SetFullScreenMode uses it.
  if (device < 0 || device >= std::max(SDL_GetNumVideoDisplays(), 1)) return false;
  device_ = device;
  return true;
}

// The requested mode is ignored, because desktop full screen keeps the display's resolution and
// PicturePlacement does the scaling.
bool Window::SetFullScreenMode(const DisplayMode&) {
  if (fullScreen_) return true;
  // The early return above protects this position: a second call on the full screen would
  // otherwise save the display's corner as the place to return to.
  SDL_GetWindowPosition(window_, &savedX_, &savedY_);
  // The window first covers the display by itself, then asks for full screen: without a window
  // manager that honours the request the window still covers the display, and the size SDL
  // reports is the size the window has.
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(device_, &bounds) == 0) {
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
  }
  if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    // The border, size and position were already changed, so a refusal has to undo them;
    // fullScreen_ is still false here.
    RestoreWindow();
    return false;
  }
  fullScreen_ = true;
  Invalidate();
  return true;
}

void Window::SetWindowed() {
  if (!fullScreen_) return;
  // Full screen is left before RestoreWindow sets the size and position, which SDL would not apply
  // at once to a window still covering the display.
  SDL_SetWindowFullscreen(window_, 0);
  fullScreen_ = false;
  RestoreWindow();
}

void Window::RestoreWindow() {
  Invalidate();
  SDL_SetWindowBordered(window_, SDL_TRUE);
  FitWindowToPicture();
  // This is the position SetFullScreenMode saved, so RestoreWindow is meant to run only after that
  // call has stored one.
  SDL_SetWindowPosition(window_, savedX_, savedY_);
}

// The arguments are not used: the texture must have the size of picture_, from which it is filled.
// A texture that already exists is kept and counts as success.
bool Window::CreatePictureSurface(std::int32_t width, std::int32_t height) {
  if (texture_) return true;
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, pictureWidth_,
                               pictureHeight_);
  if (!texture_) return false;
  // The fourth byte is transparency, never alpha.
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  // picture_ outlives the texture, so a surface made again shows what the released one did.
  UploadPicture();
  return true;
}

void Window::ReleasePictureSurface() {
  if (texture_) SDL_DestroyTexture(texture_);
  // The null pointer makes Present and DrawPicture skip the texture and lets CreatePictureSurface
  // make a new one.
  texture_ = nullptr;
}

void Window::ClearPicture(std::uint32_t colour) {
  // The top byte is dropped, so 0xFF102030 is stored as 0x00102030; with blending off the picture
  // is still drawn opaque.
  std::fill(picture_.begin(), picture_.end(), colour & 0xFFFFFFu);
  UploadPicture();
}

}  // namespace platform

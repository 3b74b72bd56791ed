// The game window (SDL2): a picture of fixed size below a menu bar, presented through a
// streaming texture with the Dear ImGui menu bar and dialogs drawn over it. Full screen takes
// the desktop's mode and letterboxes the picture at its aspect ratio. Events reach the shell as
// close, activation, repaint, character and command events; keys and the mouse feed the input
// devices (platform/input.h) in picture coordinates.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/display_backend.h"
#include "platform/menu.h"
#include "platform/message_box.h"
#include "platform/present.h"
#include "platform/ui_fonts.h"
#include "platform/ui_draw_copy.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;
struct ImGuiContext;

namespace platform {

struct Accelerator {
  std::uint8_t key;  // DirectInput code
  bool alt, ctrl;
  int command;
};

struct WindowEvent {
  enum class Type { Close, Activate, Deactivate, Repaint, Char, Command, MouseMove, KeyDown };
  Type type;
  int value = 0;          // Char: one CP932 byte; Command: the command id; KeyDown: the DirectInput
                          // code of a key pressed (not repeated)
  PresentRect rect{};     // Repaint: the picture rectangle to repaint
  int windowY = 0;        // MouseMove: the pointer's y in the window
  bool overUi = false;    // MouseMove: the pointer is over the menu bar or an open menu
};

class Window : public DisplayBackend, public PresentSink {
 public:
  // Null when no video device can be used.
  static std::unique_ptr<Window> Create(const std::string& titleCp932, int pictureWidth, int pictureHeight);
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void SetMenu(Menu* menu) { menu_ = menu; }
  Menu* GetMenu() const { return menu_; }
  // The menu bar above the picture in a window, over its top edge on the full screen.
  void SetMenuBarShown(bool shown);
  bool MenuBarShown() const { return menuShown_; }
  int MenuBarHeight() const { return menuBarHeight_; }
  void SetAccelerators(std::vector<Accelerator> accelerators) { accelerators_ = std::move(accelerators); }

  // The next event without waiting; false when there is none.
  bool PollEvent(WindowEvent& event);
  // Waits up to timeoutMs for the next event.
  bool WaitEvent(WindowEvent& event, std::uint32_t timeoutMs);
  // Queues an event as if it had come from the system (the menu's "exit" sends Close).
  void PostEvent(const WindowEvent& event) { events_.push_back(event); }

  // While a modal dialog or box runs, presses go to it and not to the game's input devices nor
  // the accelerators; releases still reach the devices, so that nothing stays held.
  class ModalScope {
   public:
    explicit ModalScope(Window& window) : window_(window) { ++window_.modalDepth_; }
    ~ModalScope() { --window_.modalDepth_; }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

   private:
    Window& window_;
  };
  bool InModal() const { return modalDepth_ > 0; }

  // While it lives a message box runs in the window: modal, and with a UI context of its own,
  // since a box may be asked for while a frame of the window's UI is being built (a dialog's
  // button). The window's UI stays shown beneath it as it was last drawn.
  class MessageBoxScope {
   public:
    explicit MessageBoxScope(Window& window);
    ~MessageBoxScope();
    MessageBoxScope(const MessageBoxScope&) = delete;
    MessageBoxScope& operator=(const MessageBoxScope&) = delete;

   private:
    Window& window_;
    ModalScope modal_;
  };
  // Whether a box can be shown in the window now: from the window's thread, one at a time.
  bool CanShowMessageBox() const;
  // Draws the picture, the window's UI as last drawn and one frame of the box's ui, and
  // presents them. Only inside a MessageBoxScope.
  void ShowMessageBoxFrame(const std::function<void()>& ui);

  // Draws the picture, the menu bar and ui (a dialog, or empty) and presents them. With
  // modal set the menu bar is greyed. A menu command chosen in this frame is queued as a
  // Command event, so that it runs after the frame.
  void ShowFrame(const std::function<void()>& ui = {}, bool modal = false);
  // Frames presented so far: a frame that would look as the last one is not drawn at all.
  std::uint64_t PresentedFrames() const { return presentedFrames_; }
  // The whole window as ShowFrame last drew it: 0xAARRGGBB pixels, rows top-down.
  std::vector<std::uint32_t> CaptureFrame(int& width, int& height);

  bool IsFullScreen() const { return fullScreen_; }
  // The picture's place in the window's drawing area (output pixels): below a shown menu bar in
  // a window, letterboxed at the picture's aspect ratio when the area has another size.
  struct Placement {
    int x, y, width, height;
  };
  Placement PicturePlacement() const;
  // The size the renderer draws at: the window's real size in pixels.
  void OutputSize(int& width, int& height) const;
  // The SDL window, for the platform's own helpers and tests.
  SDL_Window* NativeWindow() const { return window_; }
  int PictureWidth() const { return pictureWidth_; }
  int PictureHeight() const { return pictureHeight_; }

  // PresentSink: copies the rectangle into the picture.
  void Present(const PresentImage& image, const PresentRect& rect) override;

  // DisplayBackend. The modes of the picture's size are offered at every depth, since full
  // screen scales the picture into the desktop's mode.
  std::vector<DisplayDevice> Devices() override;
  std::vector<DisplayMode> Modes(int device) override;
  bool OpenDevice(int device) override;
  void CloseDevice() override {}
  bool SetFullScreenMode(const DisplayMode& mode) override;
  void SetWindowed() override;
  bool CreatePictureSurface(std::int32_t width, std::int32_t height) override;
  void ReleasePictureSurface() override;
  void ClearPicture(std::uint32_t colour) override;

 private:
  Window() = default;
  void Drain();
  void Translate(const SDL_Event& event);
  void TrackUiPointer(const SDL_Event& event);
  // One frame of the current UI context: the back-ends' new frame with the pointer as the
  // events left it, ui, and the draw data.
  void BuildUi(const std::function<void()>& ui);
  // Builds the font atlas again when new characters were noted and no frame is being built.
  void RebuildStaleFonts();
  // The picture, the window's UI as last drawn and, while a box runs, the box.
  void RenderLayers();
  // Called where the window's content may change outside the UI: draws the next frame.
  void Invalidate() { redraw_ = true; }
  void UploadPicture();
  // Clears the window to black and draws the picture at its place.
  void DrawPicture();
  void FitWindowToPicture();
  // Back to a bordered window of the picture's size at the place it had.
  void RestoreWindow();
  void MapToPicture(int windowX, int windowY, int& x, int& y) const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int pictureWidth_ = 0, pictureHeight_ = 0;
  std::vector<std::uint32_t> picture_;  // what the texture shows, kept for re-creation
  Menu* menu_ = nullptr;
  bool menuShown_ = true;
  int menuBarHeight_ = 0;
  bool fullScreen_ = false;
  int device_ = 0;
  int savedX_ = 0, savedY_ = 0;
  std::vector<Accelerator> accelerators_;
  std::deque<WindowEvent> events_;
  int modalDepth_ = 0;
  bool videoInitialised_ = false;
  ImGuiContext* uiContext_ = nullptr;
  ImGuiContext* boxContext_ = nullptr;  // shares the font atlas of uiContext_
  UiFonts fonts_;
  int uiFrameDepth_ = 0;  // UI frames being built: one, or a box's inside a dialog's
  bool uiReady_ = false;  // the ImGui back-ends and the message box presenter are installed
  bool boxOpen_ = false;
  std::thread::id thread_;
  // Draws and presents the layers when the frame differs from the one shown.
  void PresentIfChanged(bool uiChanged);

  UiDrawCopy ui_;   // the window's UI as last drawn, also shown beneath a box
  UiDrawCopy box_;  // the open box as last drawn
  // The window shows something else than the layers: the picture changed, or the window was
  // uncovered, resized or switched.
  bool redraw_ = true;
  std::uint64_t presentedFrames_ = 0;
  // The pointer as the events leave it, in window coordinates: the UI takes it from here, so
  // that a click shorter than a frame and events queued by tests reach it.
  struct UiPointer {
    float x = -1e30f, y = -1e30f;
    bool down[3] = {}, pressed[3] = {};
  } uiPointer_;
  MessageBoxPresenter previousPresenter_;
};

}  // namespace platform

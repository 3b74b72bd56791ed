/*
 * Opens a display device, settles on a mode its table offers and creates the picture surface,
 * dropping to window mode when the table has no fit for full screen. Init runs first: it fills the
 * global mode table, which FindDisplayMode grades, loosens the request until it fits, then hands
 * over to CreateSurfaces. SetFullScreen later reuses the stored size and depth. Two flags record
 * whether the device and the surface are held, and ReleaseAll goes by them, so failure paths can
 * call it more than once.
 */
#include "dxdraw/display.h"

#include <cstdarg>

#include "foundation/format.h"
#include "platform/debug_output.h"
#include "platform/message_box.h"
#include "platform/text.h"

std::vector<platform::DisplayMode> g_DisplayModes;
std::vector<DisplayDeviceInfo> g_DisplayDevices;
int g_ChosenDisplayDevice = -1;

namespace {

constexpr int kFailed = 1;
constexpr const char* kFallbackCaption = "DirectDraw 初期化";

// The length comes from CharBoundaryPrefix rather than from maxBytes directly, because a cut at a
// fixed byte could split a double-byte character.
std::string FormatBounded(std::size_t maxBytes, const char* format, std::va_list args) {
  std::string text = FormatTextV(format, args);
  text.resize(platform::CharBoundaryPrefix(text, maxBytes));
  return text;
}

void FallbackBox(const char* text) { MessageBoxF(kFallbackCaption, "%s", text); }

// The depths to try after the one asked for, by the one asked for.
std::vector<int> DepthOrder(int asked) {
  switch (asked) {
    case 16: return {16, 32, 24};
    case 32: return {32, 24, 16};
    default: return {24, 32, 16};
  }
}

// Other depths for a display mode that cannot be set, after the one that failed.
std::vector<int> ModeRetryDepths(int depth) {
  switch (depth) {
    case 16: return {24, 32};
    case 24: return {32, 16};
    case 32: return {24, 16};
    default: return {};
  }
}

int DeviceIndex() { return g_ChosenDisplayDevice < 0 ? 0 : g_ChosenDisplayDevice; }

}  // namespace

// The chooser is called even when the table is empty. With no devices the result is still 0 while
// the chosen device is -1, which DeviceIndex turns into device 0.
int EnumDisplayDevices(platform::DisplayBackend& window, const DisplayChooser& chooser) {
  g_DisplayDevices.clear();
  std::vector<platform::DisplayDevice> devices = window.Devices();
  for (std::size_t i = 0; i < devices.size() && i < kMaxDisplayDevices; ++i)
    g_DisplayDevices.push_back(DisplayDeviceInfo{devices[i].description, devices[i].name, static_cast<int>(i)});
  int count = static_cast<int>(g_DisplayDevices.size());
  int index = chooser(count, g_DisplayDevices.data());
  if (index < 0 || index >= count) index = 0;
  g_ChosenDisplayDevice = count > 0 ? g_DisplayDevices[index].device : -1;
  return index;
}

// A refresh of 0 accepts any rate. With only 640x480x16 at 60 Hz in the table, asking for 16 bits
// at 75 gives 1, 16 bits at 0 gives 0, 32 bits gives 2, and 800x600 gives 3.
int FindDisplayMode(int width, int height, int depth, int refresh) {
  bool size = false, sizeDepth = false, exact = false;
  for (const platform::DisplayMode& m : g_DisplayModes) {
    if (m.width != width || m.height != height) continue;
    size = true;
    if (m.depth != depth) continue;
    sizeDepth = true;
    if (m.refresh == refresh) exact = true;
  }
  if (refresh != 0) {
    if (exact) return 0;
    if (sizeDepth) return 1;
  } else if (sizeDepth) {
    return 0;
  }
  return size ? 2 : 3;
}

DxDisplay::DxDisplay() = default;

DxDisplay::~DxDisplay() { ReleaseAll(); }

int DxDisplay::Init(platform::DisplayBackend* window, int width, int height, int depth, bool fullScreen,
                    const DisplayChooser& chooser, int refresh) {
  ReleaseAll();
  m_Window = window;
  if (chooser) EnumDisplayDevices(*window, chooser);

  if (!m_Window->OpenDevice(DeviceIndex())) {
    ReleaseAll();
    return ReportDisplayError(kFailed, "DirectX 7 がインストールされていません。");
  }
  m_DeviceOpen = true;

  g_DisplayModes = m_Window->Modes(DeviceIndex());
  if (g_DisplayModes.size() > kMaxDisplayModes) g_DisplayModes.resize(kMaxDisplayModes);

  std::vector<int> depths = DepthOrder(depth);
  std::size_t nextDepth = 1;
  // Each pass leaves the loop, clears the refresh rate or takes the next depth, so it ends. Asked
  // for 16 bits at 75 Hz where the size exists only as 32 bits at 60, it goes from level 2 to
  // depth 32, then from level 1 to refresh 0, then to level 0.
  for (;;) {
    int level = FindDisplayMode(width, height, depth, refresh);
    if (level == 0) break;
    if (level == 1) {
      refresh = 0;
      if (fullScreen) FallbackBox("リフレッシュレートをデフォルトに変更します。");
      continue;
    }
    if (level == 2) {
      if (nextDepth < depths.size()) {
        depth = depths[nextDepth++];
        continue;
      }
      if (fullScreen) {
        const char* text = depths[0] == 16   ? "ウィンドウモードに変更します(1)。"
                           : depths[0] == 32 ? "ウィンドウモードに変更します(2)。"
                                             : "ウィンドウモードに変更します(3)。";
        FallbackBox(text);
        fullScreen = false;
      }
      break;
    }
    if (fullScreen) {
      FallbackBox("ウィンドウモードに変更します(4)。");
      fullScreen = false;
    }
    break;
  }

  m_Width = width;
  m_Height = height;
  m_Depth = depth;
  m_Refresh = refresh;
  int result = CreateSurfaces(fullScreen);
  if (result != 0) {
    ReleaseAll();
    m_Window->SetWindowed();
    m_Windowed = 1;
  }
  return result;
}

int DxDisplay::CreateSurfaces(bool fullScreen) {
  if (fullScreen) {
    m_Windowed = 0;
    bool set = m_Window->SetFullScreenMode(Mode());
    for (int other : ModeRetryDepths(m_Depth)) {
      if (set) break;
      set = m_Window->SetFullScreenMode({m_Width, m_Height, other, m_Refresh});
    }
    if (!set) return ReportDisplayError(kFailed, "フルスクリーンに設定できませんでした。");
  } else {
    m_Windowed = 1;
  }
  if (!m_Window->CreatePictureSurface(m_Width, m_Height)) {
    // Closes the device too, which is why SetFullScreen checks m_DeviceOpen before it builds the
    // window surface.
    ReleaseAll();
    return ReportDisplayError(kFailed, "CreateSurface FAILED");
  }
  m_SurfaceCreated = true;
  return 0;
}

void DxDisplay::SetFullScreen(bool on) {
  if (!m_Window) return;
  if (on) {
    if (!IsWindowed()) return;
    if (m_SurfaceCreated) m_Window->ReleasePictureSurface();
    m_SurfaceCreated = false;
    if (CreateSurfaces(true) == 0) return;
    m_Windowed = 0;  // counts as full screen; back to a window below
  }
  if (IsWindowed()) return;
  if (m_SurfaceCreated) m_Window->ReleasePictureSurface();
  m_SurfaceCreated = false;
  m_Window->SetWindowed();
  // A failed switch may have released the device: take it again before using it.
  if (!m_DeviceOpen) {
    // Set before the attempt, so that a device that cannot be reopened still leaves the object in
    // the window state.
    m_Windowed = 1;
    if (!m_Window->OpenDevice(DeviceIndex())) return;
    m_DeviceOpen = true;
  }
  CreateSurfaces(false);
}

void DxDisplay::ClearBackBuffer(std::uint32_t colour) {
  if (m_SurfaceCreated) m_Window->ClearPicture(colour);
}

// The surface goes before the device. m_Window is kept, so Init and SetFullScreen can go on using
// the backend after a release; the backend is not owned and has to outlive whatever is still open
// here.
void DxDisplay::ReleaseAll() {
  if (!m_Window) return;
  if (m_SurfaceCreated) m_Window->ReleasePictureSurface();
  m_SurfaceCreated = false;
  if (m_DeviceOpen) m_Window->CloseDevice();
  m_DeviceOpen = false;
}

void DxDisplay::RestoreDisplayMode() {
  if (m_Window && !IsWindowed()) m_Window->SetWindowed();
}

int GetDirectXVersion() {
  if (!platform::VideoAvailable()) {
    platform::DebugOutput("Couldn't create DDraw\r\n");
    return 0;
  }
  return 0x700;
}

int ReportDisplayError(int result, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string text = FormatBounded(127, format, args);
  va_end(args);
  platform::ShowMessageBox("DirectDraw Initialize", text);
  return result;
}

int MessageBoxF(const char* caption, const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string text = FormatBounded(1023, format, args);
  va_end(args);
  return static_cast<int>(platform::ShowMessageBox(caption, text));
}

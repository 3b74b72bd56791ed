// The display: the device the picture is shown on, its mode list, the settling on a mode with
// fall-backs that end in window mode, and the switch between window and full screen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/display_backend.h"

struct DisplayDeviceInfo {
  std::string description;  // CP932
  std::string name;         // CP932
  int device;               // index in the platform's device list
};

// Chooses a device from the table: its index, or -1 for the first.
using DisplayChooser = std::function<int(int count, const DisplayDeviceInfo* table)>;

inline constexpr std::size_t kMaxDisplayModes = 1024;
inline constexpr std::size_t kMaxDisplayDevices = 32;

extern std::vector<platform::DisplayMode> g_DisplayModes;    // at most kMaxDisplayModes
extern std::vector<DisplayDeviceInfo> g_DisplayDevices;      // at most kMaxDisplayDevices
extern int g_ChosenDisplayDevice;                            // -1: the default device

class DxDisplay {
 public:
  DxDisplay();
  ~DxDisplay();
  DxDisplay(const DxDisplay&) = delete;
  DxDisplay& operator=(const DxDisplay&) = delete;

  // 0 on success, else non-zero after the failure's box.
  int Init(platform::DisplayBackend* window, int width, int height, int depth, bool fullScreen,
           const DisplayChooser& chooser, int refresh);
  int CreateSurfaces(bool fullScreen);
  void SetFullScreen(bool on);
  void Pause() { m_Paused = 1; }
  void Resume() { m_Paused = 0; }
  void ClearBackBuffer(std::uint32_t colour);
  void ReleaseAll();
  // Back to the desktop in a window at shut-down.
  void RestoreDisplayMode();

  bool IsWindowed() const { return m_Windowed != 0; }
  bool IsPaused() const { return m_Paused != 0; }
  std::uint32_t PresentFlag() const { return m_PresentFlag; }
  platform::DisplayMode Mode() const { return {m_Width, m_Height, m_Depth, m_Refresh}; }

 private:
  platform::DisplayBackend* m_Window = nullptr;
  bool m_DeviceOpen = false;
  bool m_SurfaceCreated = false;
  std::uint32_t m_Paused = 0;
  std::uint32_t m_Windowed = 1;
  std::int32_t m_Width = 0, m_Height = 0, m_Depth = 0, m_Refresh = 0;
  std::uint32_t m_PresentFlag = 1;
};

// Fills the device table, lets chooser pick one and makes it the chosen device (the first when it
// returns -1 or an index outside the table); returns the chosen index.
int EnumDisplayDevices(platform::DisplayBackend& window, const DisplayChooser& chooser);

// Over the mode table: 0 exact match, 1 no mode with this refresh rate, 2 none with this depth,
// 3 none of this size.
int FindDisplayMode(int width, int height, int depth, int refresh);

int GetDirectXVersion();

// Shows the formatted text (at most 127 bytes) captioned "DirectDraw Initialize"; returns result.
int ReportDisplayError(int result, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Shows the formatted text (at most 1023 bytes) with an OK button; returns the answer.
int MessageBoxF(const char* caption, const char* format, ...) __attribute__((format(printf, 2, 3)));

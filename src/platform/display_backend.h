// What the display set-up needs of the platform: the display devices and their modes, the switch
// of the game window between window and full screen, and the window's picture surface. The SDL
// window implements it; tests fake it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct DisplayMode {
  std::int32_t width, height, depth, refresh;  // refresh 0: unknown
  bool operator==(const DisplayMode&) const = default;
};

struct DisplayDevice {
  std::string description;  // CP932
  std::string name;         // CP932
};

class DisplayBackend {
 public:
  virtual ~DisplayBackend() = default;

  virtual std::vector<DisplayDevice> Devices() = 0;
  virtual std::vector<DisplayMode> Modes(int device) = 0;

  // Takes the device the picture is shown on; false when it cannot be used.
  virtual bool OpenDevice(int device) = 0;
  virtual void CloseDevice() = 0;

  // Full screen on the open device in the given mode (the picture keeps its size and is scaled
  // into the mode); false when the switch fails, and the window is then as it was.
  virtual bool SetFullScreenMode(const DisplayMode& mode) = 0;
  // Back to a window at the place and size it had before full screen.
  virtual void SetWindowed() = 0;

  // The picture surface that presented frames go to; its content survives a re-creation.
  virtual bool CreatePictureSurface(std::int32_t width, std::int32_t height) = 0;
  virtual void ReleasePictureSurface() = 0;
  // Fills the whole picture with a 0xRRGGBB colour.
  virtual void ClearPicture(std::uint32_t colour) = 0;
};

// Whether a video device can be used at all.
bool VideoAvailable();

}  // namespace platform

// The stand-in for a GDI memory DC with an image's DIB section selected: the pixels it draws
// into and the text state that text output reads.
#pragma once

#include <cstdint>

#include "platform/font_target.h"

namespace platform {
class Font;
}

namespace DxDraw {

class DxImage;

enum BackgroundMode : int {
  TRANSPARENT = 1,
  OPAQUE = 2,
};

struct ImageDC {
  explicit ImageDC(DxImage* image) : image(image) {}

  // The bound image's pixels, rows from the top.
  platform::PixelTarget Target() const;
  // Selects a font and returns the one selected before.
  platform::Font* SelectFont(platform::Font* selected) {
    platform::Font* before = font;
    font = selected;
    return before;
  }

  DxImage* image;
  platform::Font* font = nullptr;
  int backgroundMode = OPAQUE;
  std::uint32_t textColour = 0x000000;         // COLORREF 0x00BBGGRR
  std::uint32_t backgroundColour = 0xFFFFFF;  // COLORREF
};

}  // namespace DxDraw

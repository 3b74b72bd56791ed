// A screen surface that draws nothing: for shell tests that only watch its frame-skip fields.
#pragma once

#include "dxdraw/screen_surface.h"

namespace support {

class ScreenStub : public DxDraw::DxScreenSurface {
 public:
  bool Create(int, int) override { return true; }
  DxDraw::DxSurface* Snapshot() override { return nullptr; }
  void Draw(DrawContext*) override {}
};

}  // namespace support

// Owning handles for what a screen of the game adds for its time: views leave their group and
// are destroyed, surfaces give their reference back, however the screen ends.
#pragma once

#include <memory>

#include "dxdraw/surface.h"
#include "dxdraw/view.h"

struct ViewDestroy {
  void operator()(ssView* view) const { view->Destroy(); }
};
template <class View>
using ViewPtr = std::unique_ptr<View, ViewDestroy>;

struct SurfaceRelease {
  void operator()(DxDraw::DxSurface* surface) const { surface->Release(); }
};
using SurfacePtr = std::unique_ptr<DxDraw::DxSurface, SurfaceRelease>;

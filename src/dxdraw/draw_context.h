// What the frame step hands every view's Draw.
#pragma once

#include "foundation/geometry.h"

class DxDisplay;
namespace DxDraw {
class DxSurface;
}
namespace platform {
class PresentSink;
}

struct DrawContext {
  DxDisplay* display;
  DxDraw::DxSurface* target;    // what views blit into
  platform::PresentSink* window;  // where presented rectangles go
  RECT clip;                    // the part being repainted; views draw only inside it
};

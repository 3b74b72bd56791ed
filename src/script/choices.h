// The layouts of SEL's question box and SSL's route buttons (the commands themselves are cases of
// ScriptStateNode_App::Execute).
#pragma once

#include <cstddef>
#include <vector>

#include "foundation/geometry.h"

// Choice index of a question with textBytes bytes of text: where the text is drawn in the
// question's text view and the screen rectangle that picks it. 16 pixels a byte, centred in 720.
struct ChoiceGeometry {
  int x, y, width;
  RECT hit;
};
ChoiceGeometry ChoiceAt(int index, std::size_t textBytes);

// The route buttons for the variables A010, B010, C010 and D010: picture name ("select/SEL_" +
// name + "_0" and "_1"), left edge, right edge of the hit range (y 197 to 497), judge number.
struct RouteButton {
  const char* name;
  int x, right, judge;
};
std::vector<RouteButton> RouteLayout();

// The menu bar drawn with Dear ImGui inside a frame of the window.
#pragma once

#include "platform/menu.h"

namespace platform {

// Draws menu as the main menu bar; returns the id of the item chosen in this frame, or 0.
// With enabled false every menu is greyed.
int DrawMenuBar(const Menu& menu, bool enabled);

}  // namespace platform

// The message box drawn with Dear ImGui inside the game window: caption, icon, text and the
// button set, modal over the picture and the window's UI. A click on a button answers with it,
// Enter with the focused button (at first the default), Escape and the close button with
// Cancel or No; Tab and the arrow keys move the focus.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/message_box.h"

namespace platform {

class Window;

// Runs the box until it is answered; nullopt when the window cannot show one now.
std::optional<MessageBoxResult> RunWindowMessageBox(Window& window, const MessageBoxRequest& request);

// What a box shows after one of its frames, in window coordinates.
struct MessageBoxView {
  struct Area {
    int x, y, width, height;
  };
  struct Button {
    MessageBoxResult result;
    Area area;
  };
  const MessageBoxRequest* request;
  Area text;
  std::vector<Button> buttons;
  int focus;  // index of the focused button
  int frame;  // frames of this box so far, from 1
};

// Test seam: called after every frame of a box, with the window still showing it.
void SetMessageBoxObserver(std::function<void(const MessageBoxView&)> observer);

}  // namespace platform

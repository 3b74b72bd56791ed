// Plays the player at the message boxes the game window shows: from the third frame of a box
// (when it has found its size and place) one step per frame, each step pushing SDL events as a
// real click or key press would.
#pragma once

#include <SDL.h>

#include <functional>
#include <vector>

#include "platform/message_box_ui.h"

namespace support {

class MessageBoxPlayer {
 public:
  using Step = std::function<void(const platform::MessageBoxView&)>;
  explicit MessageBoxPlayer(std::vector<Step> steps);
  ~MessageBoxPlayer();
  MessageBoxPlayer(const MessageBoxPlayer&) = delete;
  MessageBoxPlayer& operator=(const MessageBoxPlayer&) = delete;

  int Frames() const { return frames_; }
  // The caption of every box that opened, in CP932.
  const std::vector<std::string>& Captions() const { return captions_; }

  static Step Key(SDL_Scancode scancode);
  static Step Click(platform::MessageBoxResult button);
  static Step Wait();

 private:
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  int frames_ = 0;
  std::vector<std::string> captions_;
};

}  // namespace support

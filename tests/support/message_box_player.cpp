/*
 * Answers message boxes from a list of steps through the platform's message box observer. Each
 * observed frame from a box's third onward uses up one step, which pushes SDL events into the
 * queue. The position in the list carries over from one box to the next, so a single list can
 * serve several boxes in a row.
 */
#include "support/message_box_player.h"

#include <gtest/gtest.h>

namespace support {

namespace {

void PushKey(SDL_Scancode scancode) {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = scancode;
    SDL_PushEvent(&e);
  }
}

void PushClick(const platform::MessageBoxView::Area& area) {
  int x = area.x + area.width / 2, y = area.y + area.height / 2;
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  SDL_PushEvent(&e);
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    // Motion and button data share the event union, so it is cleared before its button fields are
    // filled.
    e = SDL_Event{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }
}

}  // namespace

MessageBoxPlayer::MessageBoxPlayer(std::vector<Step> steps) : steps_(std::move(steps)) {
  platform::SetMessageBoxObserver([this](const platform::MessageBoxView& view) {
    ++frames_;
    if (view.frame == 1) captions_.push_back(view.request->caption);
    if (view.frame < 3) return;
    if (next_ < steps_.size()) {
      steps_[next_++](view);
    } else if (view.frame > 60) {
      ADD_FAILURE() << "the box is still open";
      PushClick(view.buttons.front().area);
    }
  });
}

MessageBoxPlayer::~MessageBoxPlayer() { platform::SetMessageBoxObserver({}); }

MessageBoxPlayer::Step MessageBoxPlayer::Key(SDL_Scancode scancode) {
  return [scancode](const platform::MessageBoxView&) { PushKey(scancode); };
}

MessageBoxPlayer::Step MessageBoxPlayer::Click(platform::MessageBoxResult button) {
  return [button](const platform::MessageBoxView& view) {
    for (const platform::MessageBoxView::Button& b : view.buttons)
      if (b.result == button) return PushClick(b.area);
    ADD_FAILURE() << "no such button";
  };
}

MessageBoxPlayer::Step MessageBoxPlayer::Wait() {
  return [](const platform::MessageBoxView&) {};
}

}  // namespace support

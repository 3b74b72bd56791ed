// Plays the real program headless: at the end of each of the input feed's steps it pulls the fake
// audio on, notes what the game shows (the page waits, the last message line) and works through
// a list of actions, each waiting for its moment. Between them an optional click-through taps the
// left button every few steps at a point that also answers choices and the route select by plan.
// A session that stops moving ends the program after 60,000 steps; SESSION_TRACE=1 in the
// environment prints every 1,000 steps the action waited for, the opcode, page and text line.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/audio_fake.h"
#include "support/input_feed.h"

namespace support {

class SessionDriver {
 public:
  struct Action {
    std::string name;
    int delay;                    // steps after the previous action before ready is asked
    std::function<bool()> ready;  // empty: at once
    std::function<void()> act;
  };

  SessionDriver(InputFeed& feed, platform::FakeAudioBackend& audio);
  ~SessionDriver();
  SessionDriver(const SessionDriver&) = delete;
  SessionDriver& operator=(const SessionDriver&) = delete;

  void Then(Action action) { actions_.push_back(std::move(action)); }
  // The choice index to click for a question whose first choice jumps to label.
  void Choose(const std::string& firstLabel, int index) { choices_[firstLabel] = index; }
  // The route button to click on each day (TURN 0, 1, ...): "A", "AB", "C", ...
  void Routes(std::vector<std::string> names) { routes_ = std::move(names); }
  void ClickThrough(bool on) { clickThrough_ = on; }

  // Pointer at (x, y) now, a left click two steps later (button 1 for the right one).
  void ClickAt(int x, int y, int button = 0);
  int Step() const { return feed_.steps(); }
  // The name of the action waited for, or "" once all ran.
  std::string Pending() const { return next_ < actions_.size() ? actions_[next_].name : ""; }

  // What the game shows.
  static bool InScene();
  static bool AtPageWait();
  static int CurrentOpcode();
  static bool TitleUp();
  int LastMessageLine() const { return lastMessageLine_; }
  // Pages whose wait was reached outside a scene replay.
  const std::set<int>& PagesShown() const { return pages_; }

 private:
  void OnStep();
  void ClickThroughStep();
  void ClickThroughTarget(int& x, int& y) const;

  InputFeed& feed_;
  int hook_ = 0;  // the feed's after-step hook
  platform::FakeAudioBackend& audio_;
  std::vector<Action> actions_;
  std::size_t next_ = 0;
  int armedAt_ = 0;
  std::map<std::string, int> choices_;
  std::vector<std::string> routes_;
  bool clickThrough_ = false;
  int lastMessageLine_ = 0;
  std::set<int> pages_;
};

}  // namespace support

/*
 * Steers the game from a hook that runs after each input step. A step first pulls audio and
 * records what the game shows, then queues click-through input, and last tries the next action, so
 * that action's condition sees the records of its own step. Game state is read from the script
 * globals, and input is queued in the feed for later steps.
 */
#include "session_driver.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/exception.h"
#include "platform/text.h"
#include "script/choices.h"
#include "script/game_state.h"
#include "script/script_group_app.h"
#include "script/sound_helpers.h"
#include "textscript/opcodes.h"
#include "textscript/run_state.h"
#include "textscript/variables.h"

namespace support {

namespace {

constexpr int kClickPeriod = 8;
constexpr int kStepLimit = 60000;
// Integer division makes this 705 frames, the sound of one 16 ms step at 44,100 frames a second.
constexpr int kAudioFramesPerStep = 44100 * 16 / 1000;
// Where a page is turned: off the window's buttons and every title or gallery button.
constexpr int kNeutralX = 400, kNeutralY = 300;

}  // namespace

SessionDriver::SessionDriver(InputFeed& feed, platform::FakeAudioBackend& audio) : feed_(feed), audio_(audio) {
  hook_ = feed_.AddAfterStep([this](int) { OnStep(); });
}

// The hook captures this, so it must go before the driver does, and the feed must outlive the
// driver.
SessionDriver::~SessionDriver() { feed_.RemoveAfterStep(hook_); }

bool SessionDriver::InScene() { return g_SceneGroup && g_RunningGroup && g_RunningGroup->current; }

int SessionDriver::CurrentOpcode() { return InScene() ? g_RunningGroup->current->opcode : -1; }

bool SessionDriver::AtPageWait() {
  int opcode = CurrentOpcode();
  return opcode == TextScript::OP_PAGEBREAK || opcode == TextScript::OP_SED;
}

bool SessionDriver::TitleUp() {
  // The empty check keeps an unset title tune from matching a channel without a name.
  return !g_SceneGroup && !g_TitleBgm.empty() && platform::EqualsNoCaseAscii(g_SoundChannels[0].name, g_TitleBgm);
}

void SessionDriver::ClickAt(int x, int y, int button) {
  int step = feed_.steps();
  feed_.Pointer(step + 1, x, y);
  feed_.Click(step + 3, button);
}

void SessionDriver::OnStep() {
  audio_.Pull(kAudioFramesPerStep);
  if (CurrentOpcode() == TextScript::OP_MESSAGE) lastMessageLine_ = g_RunningGroup->current->line;
  if (AtPageWait() && g_ScenePlayMode == 0) pages_.insert(g_CurrentPage);
  if (clickThrough_) ClickThroughStep();
  if (Step() % 1000 == 0 && std::getenv("SESSION_TRACE"))
    std::fprintf(stderr, "step %d: waiting for %s, opcode %d, page %d, line %d\n", Step(), Pending().c_str(),
                 CurrentOpcode(), g_CurrentPage, lastMessageLine_);
  // A session that stops moving ends the program instead of hanging the test.
  if (Step() > kStepLimit) ThrowException("session", Step(), 1, nullptr, "Quit");
  if (next_ >= actions_.size()) return;
  Action& action = actions_[next_];
  if (Step() - armedAt_ < action.delay) return;
  if (action.ready && !action.ready()) return;
  // The index moves before act runs, so steps that run inside act can't start the same action
  // again. The next action's delay counts from this step.
  ++next_;
  armedAt_ = Step();
  if (action.act) action.act();
}

void SessionDriver::ClickThroughStep() {
  // At step 16 the pointer move is queued for 17, at 18 the press for 19, and at 19 the release
  // for 20; the next round starts at 24.
  switch (Step() % kClickPeriod) {
    case 0: {
      int x = kNeutralX, y = kNeutralY;
      ClickThroughTarget(x, y);
      feed_.Pointer(Step() + 1, x, y);
      break;
    }
    case 2: feed_.Button(Step() + 1, 0, true); break;
    case 3: feed_.Button(Step() + 1, 0, false); break;
  }
}

void SessionDriver::ClickThroughTarget(int& x, int& y) const {
  int opcode = CurrentOpcode();
  if (opcode == TextScript::OP_SEL) {
    auto found = choices_.find(g_RunningGroup->current->Param(0));
    int index = found == choices_.end() ? 0 : found->second;
    RECT hit = ChoiceAt(index, 0).hit;
    x = (hit.left + hit.right) / 2;
    y = (hit.top + hit.bottom) / 2;
  } else if (opcode == TextScript::OP_SSL) {
    // With the routes B, AB, AB, TURN 1 picks AB. A turn past the plan, or a negative one, which
    // becomes a huge unsigned number, leaves the caller's neutral point.
    std::size_t turn = static_cast<std::size_t>(GetIntValue("TURN", 0));
    if (turn >= routes_.size()) return;
    for (const RouteButton& button : RouteLayout())
      if (routes_[turn] == button.name) {
        x = (button.x + button.right) / 2;
        y = 300;
      }
  }
}

}  // namespace support

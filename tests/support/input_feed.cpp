/*
 * Feeds scripted input to the platform's devices through an ACT callback. Calls such as Key and
 * Click file events under a step number, and each run message makes Proc count the step, move the
 * clock on, apply the events of the following step and then call the hooks. Input is therefore
 * always placed one step ahead of the step that reads it.
 */
#include "support/input_feed.h"

#include "foundation/act.h"
#include "platform/input.h"

namespace support {

InputFeed::InputFeed(platform::ManualClock* clock, std::uint32_t msPerStep)
    : clock_(clock), msPerStep_(msPerStep) {
  // The feed's address travels as the ACT's parameter: the static Proc gets its object back from
  // it, and the destructor compares it to recognise its own record.
  act_ = MakeACT(&InputFeed::Proc, reinterpret_cast<std::intptr_t>(this));
  AttachACT(15, act_);
}

InputFeed::~InputFeed() {
  // The ACT table may have been reset under the feed; free the record only if it is still ours.
  if (act_ && act_->callback == &InputFeed::Proc && act_->param == reinterpret_cast<std::intptr_t>(this))
    FreeACT(act_);
}

int InputFeed::Proc(ACT* act, int message, std::intptr_t, std::intptr_t) {
  if (message != ACTMSG_RUN) return 0;
  auto* feed = reinterpret_cast<InputFeed*>(act->param);
  ++feed->steps_;
  if (feed->clock_) feed->clock_->Advance(feed->msPerStep_);
  // The step just counted has had its input already, so the next one is prepared: when step 1
  // ends, events filed under 2 are applied.
  feed->Apply(feed->steps_ + 1);
  for (const auto& [id, hook] : feed->afterStep_) hook(feed->steps_);
  return 0;
}

void InputFeed::Apply(int step) {
  auto found = events_.find(step);
  if (found == events_.end()) return;
  for (const Event& e : found->second) ApplyOne(e);
  events_.erase(found);
}

void InputFeed::ApplyOne(const Event& e) {
  switch (e.kind) {
    case Event::kKey: platform::SetKeyDown(static_cast<std::uint8_t>(e.a), e.down); break;
    case Event::kButton: platform::SetMouseButton(e.a, e.down); break;
    case Event::kPointer: platform::SetPointerPosition(e.a, e.b, true); break;
    case Event::kWheel: platform::AddMouseWheel(e.a); break;
  }
}

// Input due at the next step is put in place at once.
InputFeed& InputFeed::Add(int step, Event event) {
  // With steps_ at 4, the events of step 5 have already been taken out and Proc will look up 6
  // next, so an event stored for 5 or earlier would never be found.
  if (step <= steps_ + 1)
    ApplyOne(event);
  else
    events_[step].push_back(event);
  return *this;
}

InputFeed& InputFeed::Key(int step, std::uint8_t code, bool down) { return Add(step, {Event::kKey, code, 0, down}); }
InputFeed& InputFeed::Button(int step, int button, bool down) { return Add(step, {Event::kButton, button, 0, down}); }
InputFeed& InputFeed::Pointer(int step, std::int32_t x, std::int32_t y) {
  return Add(step, {Event::kPointer, x, y, false});
}
InputFeed& InputFeed::Wheel(int step, std::int32_t notches) { return Add(step, {Event::kWheel, notches, 0, false}); }
InputFeed& InputFeed::TapKey(int step, std::uint8_t code) { return Key(step, code, true).Key(step + 1, code, false); }
InputFeed& InputFeed::Click(int step, int button) { return Button(step, button, true).Button(step + 1, button, false); }

int InputFeed::AddAfterStep(std::function<void(int step)> hook) {
  afterStep_.emplace_back(++nextHookId_, std::move(hook));
  return nextHookId_;
}

void InputFeed::RemoveAfterStep(int id) {
  std::erase_if(afterStep_, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace support

// The key-wait cursor of the message view: an animated sprite at the view's bottom-right corner
// that waits for a key, for a voice to end or, in automatic reading, for a held skip key.
#include <array>

#include "app/frame.h"
#include "app/input_state.h"
#include "app/input_waits.h"
#include "app/shell_state.h"
#include "foundation/act.h"
#include "foundation/timer.h"
#include "msgview/act_owner.h"
#include "msgview/mess_view2.h"
#include "sound/sound.h"

namespace TextScript {

namespace {

constexpr int kCursorFrames = 4;
constexpr int kCursorSize = 16;
constexpr std::uint32_t kFrameMs = 100;
constexpr std::uint32_t kCursorEndPressed = INPUT_ENTER | INPUT_ESCAPE | INPUT_MOUSE_L;

// The two strips lie side by side, four 16-pixel frames each: kind 1, index 2 gives x = 64 + 32 =
// 96, so the rectangle 96,16 to 112,32. Every other kind uses the strip at x = 0.
SpriteFrame CursorFrame(int kind, int index) {
  int x = (kind == 1 ? 64 : 0) + kCursorSize * index;
  return SpriteFrame{kCursorSize, kCursorSize, 0, 0, RECT{x, 16, x + kCursorSize, 32}, 0};
}

struct WaitCursorRecord {
  int frameIndex = 0;
  DxDraw::DxSprite* sprite = nullptr;
  std::array<SpriteFrame, kCursorFrames> frames{};
  // True only if the stream was playing when the cursor started; otherwise EndCursor leaves the
  // channel alone.
  bool watched = false;
  int channel = -1;
  int streamId = -1;
  std::uint32_t lastTime = 0;
  std::uint32_t autoDelay = 0;
  std::uint32_t keys = 0;
  bool skipHeld = false;
  Timer skipTimer;
};

WaitCursorRecord* RecordOf(ACT* act) { return reinterpret_cast<WaitCursorRecord*>(act->user); }

// Keeps the record alive: WaitKey still reads its keys through message 7 after the state turns -1,
// and ACTMSG_DESTROY deletes it.
void EndCursor(ACT* act, WaitCursorRecord& r) {
  if (r.watched) StopStreamSlot(r.channel);
  r.sprite->Hide();
  act->state = -1;
}

void StepCursor(ACT* act, WaitCursorRecord& r) {
  std::uint32_t now = TimeGetTime();
  // The unsigned difference stays right when the clock wraps past zero. A late step still advances
  // one frame, since lastTime takes now.
  if (now - r.lastTime >= kFrameMs) {
    r.lastTime = now;
    r.frameIndex = (r.frameIndex + 1) % kCursorFrames;
    r.sprite->SetSourceRect(&r.frames[r.frameIndex]);
  }
  // Without an automatic delay the kWaitStopHeld bits are dropped from the result.
  r.keys = r.autoDelay ? g_Input.pressed : g_Input.pressed & ~kWaitStopHeld;
  // Tested before the keys, so a voice ending in the same step as a key press wins and WaitKey
  // returns 0.
  if (r.watched && !IsStreamPlaying(r.streamId)) {
    r.keys = 0;
    EndCursor(act, r);
  } else if (g_Input.pressed & kCursorEndPressed) {
    EndCursor(act, r);
  } else if (r.autoDelay && (g_Input.held & kWaitStopHeld)) {
    // The timer starts on the first step of a hold; a step reaching the last branch clears
    // skipHeld, so the next hold counts afresh.
    if (!r.skipHeld) r.skipTimer.Start();
    r.skipHeld = true;
    if (r.skipTimer.IsElapsed(r.autoDelay)) EndCursor(act, r);
  } else {
    r.skipHeld = false;
  }
}

int WaitCursorProc(ACT* act, int message, std::intptr_t, std::intptr_t) {
  WaitCursorRecord* r = RecordOf(act);
  switch (message) {
    case ACTMSG_RUN:
      if (r && act->state != -1) StepCursor(act, *r);
      return 0;
    case 7:
      return r ? static_cast<int>(r->keys) : 0;
    case ACTMSG_DESTROY:
      if (r) {
        r->sprite->Destroy();
        delete r;
      }
      // A later message finds no record and returns 0.
      act->user = 0;
      return 0;
    default:
      return 0;
  }
}

}  // namespace

ACT* DxMessView2::StartWaitCursor(int kind, int channel) {
  auto* r = new WaitCursorRecord;
  for (int i = 0; i < kCursorFrames; ++i) r->frames[i] = CursorFrame(kind, i);
  r->sprite = new DxDraw::DxSprite(g_SystemImage, &r->frames[0], 0x10000);
  r->sprite->SetPos(static_cast<int>(position[0]) + GetWidth() - kCursorSize,
                    static_cast<int>(position[1]) + GetHeight() - kCursorSize);
  if (parent) parent->AddChild(r->sprite);
  r->channel = channel;
  if (channel >= 0) {
    r->streamId = GetStreamId(channel);
    r->watched = IsStreamPlaying(r->streamId);
  }
  r->lastTime = TimeGetTime();
  r->autoDelay = autoDelay;
  ACT* act = MakeACT(WaitCursorProc, reinterpret_cast<std::intptr_t>(this));
  act->user = reinterpret_cast<std::intptr_t>(r);
  return act;
}

std::uint32_t DxMessView2::WaitKey(int kind, int channel) {
  ACT* act = StartWaitCursor(kind, channel);
  OwnedACT owned(act);
  while (act->state != -1) {
    WaitFrame();
    RunACT(act);
  }
  // Casting back to unsigned undoes the proc's cast to int, so bit 31 survives too.
  return static_cast<std::uint32_t>(SendACT(act, 7, 0, 0));
}

}  // namespace TextScript

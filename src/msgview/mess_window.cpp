#include "msgview/mess_window.h"

#include "app/frame.h"
#include "app/input_state.h"
#include "app/shell_state.h"
#include "foundation/act.h"
#include "msgview/act_owner.h"

namespace TextScript {

namespace {

// The state of one open or close effect, owned by its ACT.
struct EffectRecord {
  DxMessWindow* window;
  int counter = 0;  // wipe: half-widths still to grow or shrink
  int level = 0;    // fade: the current level
  int target = 0;   // fade: the open's target, the close's saved level
  SpriteFrame band{};
  SpriteFrame saved{};
  POINT savedPos{};
  int bandPos = 0;  // band x (horizontal) or y (vertical) in the window
};

bool Horizontal(const DxMessWindow& window) { return window.effect == MESSWIN_WIPE_H; }

POINT PositionOf(const DxDraw::DxSprite& sprite) {
  return POINT{static_cast<std::int32_t>(sprite.position[0]), static_cast<std::int32_t>(sprite.position[1])};
}

void SetLevel(DxDraw::DxSprite* sprite, int level) {
  sprite->params.level = level;
  sprite->Invalidate(CHANGE_SHOWN);
}

// Widens (by > 0) or narrows the band by `by` pixels on each side along the wipe.
void ResizeBand(EffectRecord& r, bool horizontal, int by) {
  SpriteFrame& b = r.band;
  if (horizontal) {
    b.source.left -= by;
    b.source.right += by;
    b.width = static_cast<std::uint16_t>(b.width + 2 * by);
  } else {
    b.source.top -= by;
    b.source.bottom += by;
    b.height = static_cast<std::uint16_t>(b.height + 2 * by);
  }
  r.bandPos -= by;
}

// One wipe step: the band moves by 8 a side (grow > 0: outward) and the counter drops by 8; an
// overshoot below 0 is taken back so the last band is exact.
void StepBand(EffectRecord& r, bool horizontal, int grow) {
  ResizeBand(r, horizontal, 8 * grow);
  r.counter -= 8;
  if (r.counter < 0) {
    ResizeBand(r, horizontal, r.counter * grow);
    r.counter = 0;
  }
}

void ShowBand(EffectRecord& r, bool horizontal) {
  DxDraw::DxSprite* bg = r.window->background;
  POINT at = PositionOf(*bg);
  if (horizontal) {
    bg->SetPos(r.bandPos, at.y);
  } else {
    bg->SetPos(at.x, r.bandPos);
  }
  bg->SetSourceRect(&r.band);
  r.window->Show();
}

int HalfSteps(int size) { return size / 2 - (size % 2 == 0 ? 1 : 0); }

// The centre column or row of the background's frame, 1 pixel for an odd size, 2 for an even one.
void StartBandAtCentre(EffectRecord& r, bool horizontal) {
  DxDraw::DxSprite* bg = r.window->background;
  bg->GetSourceRect(&r.band);
  POINT at = PositionOf(*bg);
  int size = horizontal ? r.band.width : r.band.height;
  int bandSize = size % 2 ? 1 : 2;
  int offset = (size - bandSize) / 2;
  if (horizontal) {
    r.band.source.left += offset;
    r.band.source.right = r.band.source.left + bandSize;
    r.band.width = static_cast<std::uint16_t>(bandSize);
    r.bandPos = at.x + offset;
  } else {
    r.band.source.top += offset;
    r.band.source.bottom = r.band.source.top + bandSize;
    r.band.height = static_cast<std::uint16_t>(bandSize);
    r.bandPos = at.y + offset;
  }
  r.counter = HalfSteps(size);
}

EffectRecord* RecordOf(ACT* act) { return reinterpret_cast<EffectRecord*>(act->user); }

// Runs an effect's start (at ACTMSG_CREATE, with a new record) and its steps (at ACTMSG_RUN, until
// the state is -1); the record goes with the ACT.
template <class Start, class Step>
int EffectProc(ACT* act, int message, Start start, Step step) {
  switch (message) {
    case ACTMSG_CREATE: {
      auto* record = new EffectRecord{reinterpret_cast<DxMessWindow*>(act->param)};
      act->user = reinterpret_cast<std::intptr_t>(record);
      if (!start(*record)) act->state = -1;
      return 0;
    }
    case ACTMSG_RUN:
      if (act->state != -1 && !step(*RecordOf(act))) act->state = -1;
      return 0;
    case ACTMSG_DESTROY:
      delete RecordOf(act);
      act->user = 0;
      return 0;
    default:
      return 0;
  }
}

// Each returns false when the effect is over.
bool StartOpen(EffectRecord& r) {
  DxMessWindow& w = *r.window;
  if (w.IsShown()) return false;
  if (w.effect == MESSWIN_AT_ONCE) {
    w.Show();
    w.textView->Show();
    return false;
  }
  w.textView->Hide();
  if (w.effect == MESSWIN_FADE) {
    r.level = 0;
    r.target = w.background->params.level;
  } else {
    StartBandAtCentre(r, Horizontal(w));
  }
  return true;
}

bool StepOpen(EffectRecord& r) {
  DxMessWindow& w = *r.window;
  if (w.effect == MESSWIN_FADE) {
    w.Show();
    if (r.level > r.target) r.level = r.target;
    SetLevel(w.background, r.level);
    if (r.level == r.target) {
      w.textView->Show();
      return false;
    }
    r.level += 2;
    return true;
  }
  ShowBand(r, Horizontal(w));
  if (r.counter == 0) {
    w.textView->Show();
    return false;
  }
  StepBand(r, Horizontal(w), 1);
  return true;
}

bool StartClose(EffectRecord& r) {
  DxMessWindow& w = *r.window;
  if (!w.IsShown()) return false;
  if (w.effect == MESSWIN_AT_ONCE) {
    w.Hide();
    return false;
  }
  w.textView->Hide();
  if (w.effect == MESSWIN_FADE) {
    r.level = r.target = w.background->params.level;
  } else {
    w.background->GetSourceRect(&r.band);
    r.saved = r.band;
    r.savedPos = PositionOf(*w.background);
    r.bandPos = Horizontal(w) ? r.savedPos.x : r.savedPos.y;
    r.counter = HalfSteps(Horizontal(w) ? r.band.width : r.band.height);
  }
  return true;
}

bool StepClose(EffectRecord& r) {
  DxMessWindow& w = *r.window;
  if (w.effect == MESSWIN_FADE) {
    if (r.level < 0) r.level = 0;
    SetLevel(w.background, r.level);
    if (r.level == 0) {
      w.Hide();
      w.textView->Show();
      SetLevel(w.background, r.target);
      return false;
    }
    r.level -= 2;
    return true;
  }
  ShowBand(r, Horizontal(w));
  if (r.counter == 0) {
    w.textView->Show();
    w.Hide();
    w.background->SetSourceRect(&r.saved);
    w.background->SetPos(r.savedPos.x, r.savedPos.y);
    return false;
  }
  StepBand(r, Horizontal(w), -1);
  return true;
}

int OpenEffectProc(ACT* act, int message, std::intptr_t, std::intptr_t) {
  return EffectProc(act, message, StartOpen, StepOpen);
}

int CloseEffectProc(ACT* act, int message, std::intptr_t, std::intptr_t) {
  return EffectProc(act, message, StartClose, StepClose);
}

}  // namespace

DxMessWindow::DxMessWindow(int width, int height, int left, int right, int top, int bottom, int antialiased) {
  this->width = static_cast<std::int16_t>(width);
  this->height = static_cast<std::int16_t>(height);
  background = new DxDraw::DxSurfaceSprite32(width, height);
  background->params.flags = 2;
  background->params.level = 128;
  background->Fill(nullptr, 0, 255);
  AddChild(background);
  textView = new DxMessView2(width - left - right, height - top - bottom);
  textView->SetPos(left, top);
  textView->SetCursor(0, 0);
  AddChild(textView);
  if (antialiased) textView->SetStyle(textView->GetStyle() | TEXT_ANTIALIAS);
}

ACT* DxMessWindow::Open() { return MakeACT(OpenEffectProc, reinterpret_cast<std::intptr_t>(this)); }
ACT* DxMessWindow::Close() { return MakeACT(CloseEffectProc, reinterpret_cast<std::intptr_t>(this)); }
void DxMessWindow::OpenAndWait() { RunACTToEnd(Open()); }
void DxMessWindow::CloseAndWait() { RunACTToEnd(Close()); }

std::uint32_t DxMessWindow::WaitKeyHide(int kind, int channel) {
  for (;;) {
    std::uint32_t keys = textView->WaitKey(kind, channel);
    if (!(keys & INPUT_ESCAPE)) return keys;
    Hide();
    do {
      WaitFrame();
    } while (!(g_Input.pressed & (INPUT_ENTER | INPUT_ESCAPE | INPUT_MOUSE_L)));
    Show();
  }
}

void DxMessWindow::SetFrameSkin(int skin) {
  background->Fill(nullptr, 0, 255);
  if (skin != 1 && skin != 2) return;
  if (!g_SystemImage) return;
  constexpr int kPiece = 16;
  const int sx = skin == 1 ? 128 : 192;
  const int w = background->Width(), h = background->AbsHeight();
  BlitParams params;
  params.flags = 0x10023;
  params.level = 256;  // the pieces are added at full strength
  auto piece = [&](int x, int y, int px, int py, const RECT* clip) {
    RECT source{sx + px, py, sx + px + kPiece, py + kPiece};
    background->Blt(x, y, g_SystemImage, &source, clip, &params);
  };
  // Edges tile their middle piece between the corners, clipped short of the far corner.
  RECT across{kPiece, 0, w - kPiece, h}, down{0, kPiece, w, h - kPiece};
  for (int x = kPiece; x < w - kPiece; x += kPiece) {
    piece(x, 0, kPiece, 0, &across);
    piece(x, h - kPiece, kPiece, 48, &across);
  }
  for (int y = kPiece; y < h - kPiece; y += kPiece) {
    piece(0, y, 0, kPiece, &down);
    piece(w - kPiece, y, 48, kPiece, &down);
  }
  piece(0, 0, 0, 0, nullptr);
  piece(w - kPiece, 0, 48, 0, nullptr);
  piece(0, h - kPiece, 0, 48, nullptr);
  piece(w - kPiece, h - kPiece, 48, 48, nullptr);
}

}  // namespace TextScript

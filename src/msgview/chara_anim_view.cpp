/*
 * Builds an animated face from definition tables and steps it. The constructor reads the frame
 * rectangles and both step lists; from then on ShowStep turns a step index into a picture and a
 * position for either sprite. The eyes run by themselves once started: Update calls Tick, and
 * ticksLeft counts down both steps and pauses. The mouth has no clock here and moves on only when
 * StepMouth is called.
 */
#include "msgview/chara_anim_view.h"

#include "foundation/random.h"

namespace TextScript {

namespace {

// A list element holds the address of its list in value, so the cast is valid only for elements
// that are lists.
DEFELEM* ListOf(DEFELEM* element) { return reinterpret_cast<DEFELEM*>(element->value); }

int Field(DEFELEM* entry, int index) {
  return static_cast<int>(DEFELEM::GetArray(ListOf(entry), index)->value);
}

// Each entry of the named list of section, in order.
template <class Fn>
void ForEachEntry(DEFELEM* section, const char* name, Fn fn) {
  DEFELEM* list = ListOf(DEFELEM::GetName(ListOf(section), name));
  int count = DEFELEM::GetCount(list);
  for (int i = 0; i < count; ++i) fn(DEFELEM::GetArray(list, i));
}

std::vector<DxCharaAnimView::Step> ReadSteps(DEFELEM* section, const char* name) {
  std::vector<DxCharaAnimView::Step> steps;
  ForEachEntry(section, name, [&](DEFELEM* e) { steps.push_back({Field(e, 0), Field(e, 1), Field(e, 2), Field(e, 3)}); });
  return steps;
}

}  // namespace

DxCharaAnimView::DxCharaAnimView(const DefParse& definition, DxDraw::DxSurface* face) {
  DEFELEM* section = definition.GetSection("ANIM");
  ForEachEntry(section, "anim_tex", [&](DEFELEM* e) {
    int x = Field(e, 0), y = Field(e, 1), w = Field(e, 2), h = Field(e, 3);
    // Width and height become exclusive edges: the entry 64, 0, 32, 16 gives the rectangle 64, 0,
    // 96, 16.
    frames.push_back(SpriteFrame{static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h), 0, 0,
                                 RECT{x, y, x + w, y + h}, 0});
  });
  eyeSteps = ReadSteps(section, "eye_anim");
  mouthSteps = ReadSteps(section, "mouth_anim");
  // The sprites receive addresses of elements of frames, so the vector must be complete by now; a
  // later push_back could move them.
  eyes = new DxDraw::DxSprite(face, frames.empty() ? nullptr : &frames[0]);
  mouth = new DxDraw::DxSprite(face, frames.empty() ? nullptr : &frames[0]);
  eyes->Hide();
  AddChild(eyes);
  AddChild(mouth);
}

namespace {

// Frame and position of steps[step] on sprite; steps or frames out of range change nothing.
void ShowStep(DxDraw::DxSprite* sprite, const std::vector<SpriteFrame>& frames,
              const std::vector<DxCharaAnimView::Step>& steps, int step) {
  if (step < 0 || step >= static_cast<int>(steps.size())) return;
  const DxCharaAnimView::Step& s = steps[step];
  // A frame index out of range keeps the current picture, but the position below is still taken.
  if (s.frame >= 0 && s.frame < static_cast<int>(frames.size())) sprite->SetSourceRect(&frames[s.frame]);
  sprite->SetPos(s.x, s.y);
}

}  // namespace

void DxCharaAnimView::ShowEyeStep(int step) { ShowStep(eyes, frames, eyeSteps, step); }
void DxCharaAnimView::ShowMouthStep(int step) { ShowStep(mouth, frames, mouthSteps, step); }

void DxCharaAnimView::StartEyes() {
  // A second call while running does not restart the sequence, and the empty test guards
  // eyeSteps[0].
  if (eyesRunning || eyeSteps.empty()) return;
  eyesRunning = true;
  eyeStep = 0;
  ShowEyeStep(0);
  ticksLeft = eyeSteps[0].ticks;
  eyes->Show();
}

void DxCharaAnimView::StartMouth() {
  if (mouthRunning || mouthSteps.empty()) return;
  mouthRunning = true;
  mouthStep = 0;
  ShowMouthStep(0);
  mouth->Show();
}

void DxCharaAnimView::StepMouth() {
  if (mouthSteps.empty()) return;
  mouthStep = (mouthStep + 1) % static_cast<int>(mouthSteps.size());
  ShowMouthStep(mouthStep);
  // Before StartMouth the step still advances, but the sprite is not shown by it.
  if (mouthRunning) mouth->Show();
}

void DxCharaAnimView::Tick() {
  // A step of 3 ticks lasts three calls: ticksLeft goes to 2, 1, then 0, and the third call moves
  // on. A step of 0 or 1 ticks lasts one call.
  if (!eyesRunning || --ticksLeft > 0) return;
  if (++eyeStep >= static_cast<int>(eyeSteps.size())) {
    // Step 0 is shown during the pause of 30 to 89 ticks, and the next round goes on with step 1.
    // Its own ticks therefore count only right after StartEyes.
    eyeStep = 0;
    ShowEyeStep(0);
    ticksLeft = Random() % 60 + 30;
    return;
  }
  ShowEyeStep(eyeStep);
  ticksLeft = eyeSteps[eyeStep].ticks;
}

void DxCharaAnimView::Update() {
  // Steps first, so that the group updates with the new picture and position.
  Tick();
  DxDraw::DxDrawGroup::Update();
}

}  // namespace TextScript

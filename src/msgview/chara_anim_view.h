// An animated face: eye and mouth sprites over a face picture, stepped from the frame and step
// tables of a definition's "ANIM" section.
#pragma once

#include <cstdint>
#include <vector>

#include "dxdraw/sprite.h"
#include "foundation/defparse.h"

namespace TextScript {

class DxCharaAnimView : public DxDraw::DxDrawGroup {
 public:
  struct Step {
    int frame;
    int x, y;
    int ticks;
  };

  // "anim_tex" entries are x, y, width, height of each frame; "eye_anim" and "mouth_anim" entries
  // frame index, x, y, duration in ticks. The eye sprite starts hidden.
  DxCharaAnimView(const DefParse& definition, DxDraw::DxSurface* face);

  // When not running: from step 0, the sprite shown.
  void StartEyes();
  void StartMouth();
  // The next mouth step, wrapping.
  void StepMouth();
  void ShowEyeStep(int step);
  void ShowMouthStep(int step);
  // Once per frame: the eyes step on when the current step's ticks are over; after the last step
  // a pause of Random() % 60 + 30 ticks.
  void Tick();
  void Update() override;

  DxDraw::DxSprite* eyes = nullptr;
  DxDraw::DxSprite* mouth = nullptr;
  std::vector<SpriteFrame> frames;
  std::vector<Step> eyeSteps;
  std::vector<Step> mouthSteps;
  bool eyesRunning = false;
  bool mouthRunning = false;
  int eyeStep = 0;
  int mouthStep = 0;
  int ticksLeft = 0;
};

}  // namespace TextScript

/*
 * Steps an ACT once per frame until its state is -1.
 */
#include "script/window_effect.h"

#include <memory>

#include "app/frame.h"
#include "foundation/act.h"

void RunWindowEffect(ACT* effect) {
  std::unique_ptr<ACT, decltype(&FreeACT)> owned(effect, &FreeACT);
  while (effect->state != -1) {
    RunACT(effect);
    WaitFrame();
  }
}

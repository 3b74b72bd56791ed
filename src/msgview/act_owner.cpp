/*
 * Steps an ACT to its end, with OwnedACT freeing it even when a step throws.
 */
#include "msgview/act_owner.h"

#include "app/frame.h"

void RunACTToEnd(ACT* act) {
  OwnedACT owned(act);
  while (act->state != -1) {
    RunACT(act);
    // Tested again so that no frame is spent after the end.
    if (act->state != -1) WaitFrame();
  }
}

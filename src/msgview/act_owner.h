// Frees a stand-alone ACT however the loop that steps it ends.
#pragma once

#include <memory>

#include "foundation/act.h"

struct ACTFree {
  void operator()(ACT* act) const { FreeACT(act); }
};
using OwnedACT = std::unique_ptr<ACT, ACTFree>;

// Alternates RunACT and one frame step until the ACT's state is -1, then frees it.
void RunACTToEnd(ACT* act);

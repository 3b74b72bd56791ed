// Runs a message window's open or close effect to its end, one frame step per step; the ACT is
// freed however the wait ends.
#pragma once

struct ACT;

void RunWindowEffect(ACT* effect);

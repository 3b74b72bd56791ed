// What the waits for the player share (the page wait, a choice, the route select): the menu
// items they enable while they wait, the message window's button levels, skipping and automatic
// reading stopped at a choice, and the jump the debug window left pending.
#pragma once

#include <optional>

#include "textscript/script_node.h"

class ScriptStateGroup_App;

// Sets a message window button to level 128 (dim) or 255 (lit) and redraws it.
void SetMessageButtonLevel(int button, int level);

// With "TextSkip2" on: skipping stops, or automatic reading when not skipping.
void StopSkipAtChoice();

// Enables the debug window (40013) and, outside scene replay, saving (40010) while it lives, and
// greys both again when closed or destroyed.
class WaitMenuItems {
 public:
  WaitMenuItems();
  ~WaitMenuItems() { Close(); }
  WaitMenuItems(const WaitMenuItems&) = delete;
  WaitMenuItems& operator=(const WaitMenuItems&) = delete;
  void Close();

 private:
  bool open_ = true;
};

// With -D and a jump pending: the flag cleared, the scene blanked, and the page break before
// the label (null when it is missing, which ends the run). Nothing when no jump is pending.
std::optional<TextScript::ScriptStateNode*> ServeDebugJump(ScriptStateGroup_App* group);

/*
 * Keeps a command's parameters as a chain of pool blocks, each owning up to two value trees.
 * AddParam appends, so parameters keep their source order, and FreeParams releases values and
 * links together.
 */
#include "textscript/script_node.h"

#include "textscript/script_group.h"

namespace TextScript {

ScriptStateNode::~ScriptStateNode() { FreeParams(); }

void ScriptStateNode::AddParam(VALUENODE* value) {
  auto* link = static_cast<PARAMLINK*>(g_ParamLinkPool.AllocOrNew(sizeof(PARAMLINK)));
  *link = PARAMLINK{nullptr, value, nullptr};
  params = ChainAppend(params, link);
}

void ScriptStateNode::FreeParams() {
  for (PARAMLINK* link = params; link;) {
    // Read before the link goes back to the pool, after which it must not be touched.
    PARAMLINK* next = link->next;
    for (VALUENODE* value : {link->value, link->second}) {
      if (!value) continue;
      value->parent = nullptr;
      DeleteValueNode(value);
    }
    g_ParamLinkPool.Free(link);
    link = next;
  }
  params = nullptr;
}

const char* ScriptStateNode::Param(int i) const {
  const PARAMLINK* link = ChainGetAt(params, i);
  // A number or operator value gives "" just as a missing parameter does.
  return (link && link->value && link->value->OwnsText()) ? link->value->value.text : "";
}

int ScriptStateNode::ParamCount() const {
  int count = 0;
  for (const PARAMLINK* link = params; link; link = link->next) ++count;
  return count;
}

ScriptStateGroup* ScriptStateNode::Group() const { return static_cast<ScriptStateGroup*>(owner); }

}  // namespace TextScript

/*
 * Builds and frees the value trees that hold command parameters. The NewValueNode forms take a
 * cleared pool block, store a text or number in it and let CombineOperands attach the operands;
 * DeleteValueNode empties a node recursively and returns its block.
 */
#include "textscript/value_node.h"

#include <cstring>

#include "textscript/expression.h"

BlockPool g_ParamLinkPool(sizeof(TextScript::PARAMLINK), 4096);
BlockPool g_ValueNodePool(sizeof(TextScript::VALUENODE), 4096);

namespace TextScript {

HeapText CopyHeapText(const char* text, std::size_t length) {
  HeapText copy(new char[length + 1]);
  std::memcpy(copy.get(), text, length);
  copy[length] = '\0';
  return copy;
}

void VALUENODE::Clear() {
  // The type decides which union member is live, so it must not change between a text and a number
  // type while a text is held.
  if (OwnsText()) delete[] value.text;
  value.text = nullptr;
  DeleteValueNode(left);
  DeleteValueNode(right);
  for (VALUENODE* child = next; child;) {
    VALUENODE* following = child->next;
    // Cuts the child off before deleting it. In a chain a, b, c, deleting a with its link intact
    // would free b and c too, and the loop would then walk freed nodes.
    child->next = nullptr;
    DeleteValueNode(child);
    child = following;
  }
  left = right = next = nullptr;
}

void DeleteValueNode(VALUENODE* node) {
  if (!node) return;
  node->Clear();
  g_ValueNodePool.Free(node);
}

namespace {

VALUENODE* NewBareValueNode(std::int32_t type) {
  auto* node = static_cast<VALUENODE*>(g_ValueNodePool.AllocOrNew(sizeof(VALUENODE)));
  *node = VALUENODE{};
  node->type = type;
  return node;
}

}  // namespace

}  // namespace TextScript

using namespace TextScript;

VALUENODE* NewValueNode(ScriptStateGroup* group, std::int32_t type, HeapText text, VALUENODE* left, VALUENODE* right) {
  VALUENODE* node = NewBareValueNode(type);
  // From here only Clear frees the text, and only for types 1 to 4.
  node->value.text = text.release();
  return CombineOperands(group, node, left, right);
}

VALUENODE* NewValueNode(ScriptStateGroup* group, std::int32_t type, const char* text, VALUENODE* left, VALUENODE* right) {
  return NewValueNode(group, type, CopyHeapText(text, std::strlen(text)), left, right);
}

VALUENODE* NewValueNode(ScriptStateGroup* group, std::int32_t type, std::int32_t number, VALUENODE* left,
                        VALUENODE* right) {
  VALUENODE* node = NewBareValueNode(type);
  node->value.number = number;
  return CombineOperands(group, node, left, right);
}

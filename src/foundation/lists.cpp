/*
 * A dying node unlinks itself, which is also what moves DeleteMembers on to the next head and ends
 * its loop.
 */
#include "foundation/lists.h"

DoubleListNode::~DoubleListNode() {
  if (owner) owner->Remove(this);
}

DoubleListGroup::~DoubleListGroup() { DeleteMembers(); }

ListNode::~ListNode() {
  if (owner) owner->Remove(this);
}

ListGroup::~ListGroup() { DeleteMembers(); }

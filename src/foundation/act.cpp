/*
 * Keeps a fixed table of callback records, with the unused ones threaded through next into a free
 * list, and runs trees of them under the slot roots. InitACT must come first, since it builds the
 * free list and takes one record for each slot. MakeACT gives a stand-alone record, AttachACT
 * hangs it under a root, and FreeACT tears down its subtree before giving the record back.
 */
#include "foundation/act.h"

#include "foundation/exception.h"

ACT g_ACTRecords[kACTRecordCount];
ACT* g_FreeACT = nullptr;
ACT* g_ACTSlots[kACTSlotCount];

namespace {

ACT* TakeRecord() {
  ACT* act = g_FreeACT;
  if (!act) ThrowException("act", 224, 0, nullptr, "MakeACT: Empty Memory!!");
  g_FreeACT = act->next;
  *act = ACT{};
  act->flags = 1;
  return act;
}

void ReturnRecord(ACT* act) {
  *act = ACT{};
  act->next = g_FreeACT;
  g_FreeACT = act;
}

}  // namespace

void InitACT() {
  for (int i = 0; i < kACTRecordCount; ++i) {
    g_ACTRecords[i] = ACT{};
    g_ACTRecords[i].next = (i + 1 < kACTRecordCount) ? &g_ACTRecords[i + 1] : nullptr;
  }
  g_FreeACT = &g_ACTRecords[0];
  // The roots come out of the same table, which leaves 128 - 16 = 112 records for MakeACT.
  for (ACT*& slot : g_ACTSlots) slot = TakeRecord();
}

ACT* MakeACT(ACTCallback callback, std::intptr_t param) {
  ACT* act = TakeRecord();
  act->callback = callback;
  act->param = param;
  if (callback) SendACT(act, ACTMSG_CREATE, 0, 0);
  return act;
}

void AttachACT(int slot, ACT* act) {
  ACT* root = g_ACTSlots[slot];
  act->parent = root;
  if (root->lastChild) {
    act->next = root->lastChild->next;
    root->lastChild->next = act;
  } else {
    act->next = act;
  }
  root->lastChild = act;
  SendACT(act, ACTMSG_ATTACHED, 0, 0);
}

void RunACT(ACT* act) {
  SendACT(act, ACTMSG_RUN, 0, 0);
  if (ACT* last = act->lastChild) {
    ACT* child = last->next;
    for (;;) {
      // Read before the child runs: a child that frees itself has its next overwritten by the
      // free-list link.
      ACT* following = child->next;
      if (child->flags & 1) RunACT(child);
      if (child == last) break;
      child = following;
    }
  }
  SendACT(act, ACTMSG_RUN_AFTER, 0, 0);
}

void RunACTSlots(int first, int last) {
  if (last == -1) last = kACTSlotCount - 1;
  for (int i = first; i <= last; ++i) {
    if (g_ACTSlots[i]) RunACT(g_ACTSlots[i]);
  }
}

int SendACT(ACT* act, int message, std::intptr_t p1, std::intptr_t p2) {
  return act->callback ? act->callback(act, message, p1, p2) : 0;
}

void DestroyACT(ACT* act) {
  // Destroying a child also unlinks it from act, so lastChild moves on until it is null.
  while (ACT* child = act->lastChild) {
    DestroyACT(child);
    ReturnRecord(child);
  }
  if (ACT* parent = act->parent) {
    SendACT(parent, ACTMSG_CHILD_REMOVED, reinterpret_cast<std::intptr_t>(act), 0);
    UnlinkACT(parent, act);
    act->parent = nullptr;
    act->next = nullptr;
  }
  SendACT(act, ACTMSG_DESTROY, 0, 0);
}

int FreeACT(ACT* act) {
  DestroyACT(act);
  ReturnRecord(act);
  return 0;
}

void FreeAllACTs() {
  for (ACT*& slot : g_ACTSlots) {
    if (!slot) continue;
    DestroyACT(slot);
    ReturnRecord(slot);
    slot = nullptr;
  }
}

void UnlinkACT(ACT* parent, ACT* child) {
  ACT* last = parent->lastChild;
  if (!last) return;
  ACT* before = last;
  // Starting at the last child, the first one compared is the first child. With A, B, C and
  // lastChild C, removing C stops at B, which becomes lastChild.
  while (before->next != child) {
    before = before->next;
    if (before == last) return;  // not a child of parent
  }
  if (before == child) {
    parent->lastChild = nullptr;  // the only child
    return;
  }
  before->next = child->next;
  if (last == child) parent->lastChild = before;
}

// The ACT tree of per-frame callbacks: sixteen priority roots that the frame step runs in order,
// each with children, and stand-alone records that their owner steps. Records come from one
// table of 128.
#pragma once

#include <cstdint>

struct ACT;

// Messages a callback receives.
enum : int {
  ACTMSG_CREATE = 1,
  ACTMSG_DESTROY = 2,
  ACTMSG_CHILD_REMOVED = 3,  // p1 is the child
  ACTMSG_ATTACHED = 4,
  ACTMSG_RUN = 5,        // before the children
  ACTMSG_RUN_AFTER = 6,  // after the children
  ACTMSG_SKIP = 0x8000,  // the player holds a skip key
};

// Parameters and user words carry pointers, so they are pointer-sized.
using ACTCallback = int (*)(ACT* act, int message, std::intptr_t p1, std::intptr_t p2);

struct ACT {
  ACT* parent;      // null for a root or a stand-alone record
  ACT* next;        // next sibling in the parent's circular list; in a free record, the next free one
  ACT* lastChild;   // the first child is lastChild->next
  ACTCallback callback;
  std::intptr_t param;
  std::intptr_t user;
  std::uint32_t flags;  // bit 0: enabled
  std::int32_t state;   // a callback sets -1 when its work is finished
};

inline constexpr int kACTRecordCount = 128;
inline constexpr int kACTSlotCount = 16;

extern ACT g_ACTRecords[kACTRecordCount];
extern ACT* g_FreeACT;
extern ACT* g_ACTSlots[kACTSlotCount];

void InitACT();
// Throws ("act", 224) "MakeACT: Empty Memory!!" when no record is free.
ACT* MakeACT(ACTCallback callback, std::intptr_t param);
void AttachACT(int slot, ACT* act);
void RunACT(ACT* act);
// Runs roots first to last, both included; last -1 means 15.
void RunACTSlots(int first, int last);
int SendACT(ACT* act, int message, std::intptr_t p1, std::intptr_t p2);
void DestroyACT(ACT* act);
int FreeACT(ACT* act);
void FreeAllACTs();
void UnlinkACT(ACT* parent, ACT* child);

/*
 * Exercises the tree of ACT records: creation, attachment to slots, running, freeing and
 * unlinking. Handlers write what they receive to g_log, so a test can compare the exact order of
 * delivery. Creating a record already logs a line when Logger is its handler, so tests that look
 * at a later step clear the log first. The fixture calls InitACT before each test and FreeAllACTs
 * after it, which lets a test leave records behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/act.h"
#include "foundation/exception.h"

namespace {

std::vector<std::string> g_log;

std::string Name(ACT* act) { return act ? std::to_string(act->param) : "null"; }

// Returning the message number lets a test see that SendACT passes the handler's answer back.
int Logger(ACT* act, int message, std::intptr_t p1, std::intptr_t) {
  std::string line = Name(act) + ":" + std::to_string(message);
  // p1 carries the removed child here, and its param must still be readable.
  if (message == ACTMSG_CHILD_REMOVED) line += ":" + Name(reinterpret_cast<ACT*>(p1));
  g_log.push_back(line);
  return message;
}

// Appends a child to parent's circular list, as the tree's owners do.
void AddChild(ACT* parent, ACT* child) {
  child->parent = parent;
  // lastChild->next is the first child. Adding b to a list that holds only a gives b->next = a,
  // a->next = b and lastChild = b.
  if (parent->lastChild) {
    child->next = parent->lastChild->next;
    parent->lastChild->next = child;
  } else {
    child->next = child;
  }
  parent->lastChild = child;
}

class ACTTree : public ::testing::Test {
 protected:
  void SetUp() override {
    InitACT();
    g_log.clear();
  }
  void TearDown() override { FreeAllACTs(); }
};

}  // namespace

TEST_F(ACTTree, MakeSendsCreateAndAttachSendsAttached) {
  ACT* act = MakeACT(Logger, 1);
  EXPECT_EQ(act->flags, 1u);
  EXPECT_EQ(act->state, 0);
  AttachACT(15, act);
  EXPECT_EQ(act->parent, g_ACTSlots[15]);
  EXPECT_EQ(g_log, (std::vector<std::string>{"1:1", "1:4"}));
  EXPECT_EQ(SendACT(act, 77, 0, 0), 77);
  EXPECT_EQ(SendACT(g_ACTSlots[0], 77, 0, 0), 0);
}

TEST_F(ACTTree, DestroyDeliversChildRemovalsLastToFirst) {
  ACT* parent = MakeACT(Logger, 9);
  ACT* record = MakeACT(Logger, 1);
  ACT* c1 = MakeACT(Logger, 11);
  ACT* c2 = MakeACT(Logger, 12);
  AddChild(parent, record);
  AddChild(record, c1);
  AddChild(record, c2);
  g_log.clear();
  FreeACT(record);
  // A parent hears of a removal (3) before the child gets its own message 2. Record 9 is told
  // about 1 only after both children of 1 are gone.
  EXPECT_EQ(g_log, (std::vector<std::string>{"1:3:12", "12:2", "1:3:11", "11:2", "9:3:1", "1:2"}));
  EXPECT_EQ(parent->lastChild, nullptr);
  FreeACT(parent);
}

TEST_F(ACTTree, DisabledChildrenAreSkippedWithTheirSubtree) {
  ACT* record = MakeACT(Logger, 1);
  ACT* off = MakeACT(Logger, 2);
  ACT* grandchild = MakeACT(Logger, 3);
  ACT* on = MakeACT(Logger, 4);
  AddChild(record, off);
  AddChild(off, grandchild);
  AddChild(record, on);
  // Replaces the 1 that MakeACT sets. The grandchild keeps its flag and still does not run,
  // because the walk never enters its parent.
  off->flags = 0;
  g_log.clear();
  RunACT(record);
  // Message 5 comes before the children run and 6 after them.
  EXPECT_EQ(g_log, (std::vector<std::string>{"1:5", "4:5", "4:6", "1:6"}));
  FreeACT(record);
}

namespace {
ACT* g_parentForAppend = nullptr;
int AppendingChild(ACT* act, int message, std::intptr_t, std::intptr_t) {
  if (message == ACTMSG_RUN) {
    g_log.push_back("run " + Name(act));
    // user serves as a switch: a record appends one child on its first run and none later.
    if (act->user == 0) {
      act->user = 1;
      AddChild(g_parentForAppend, MakeACT(AppendingChild, 2));
    }
  }
  return 0;
}
}  // namespace

TEST_F(ACTTree, AChildAppendedDuringTheRunFirstRunsNextFrame) {
  g_parentForAppend = g_ACTSlots[3];
  AttachACT(3, MakeACT(AppendingChild, 1));
  // An upper bound of -1 still reaches slot 3. The call with 3 and 3 below shows that the bound is
  // inclusive.
  RunACTSlots(0, -1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"run 1"}));
  g_log.clear();
  g_ACTSlots[3]->lastChild->user = 1;  // the new child appends nothing more
  RunACTSlots(3, 3);
  EXPECT_EQ(g_log, (std::vector<std::string>{"run 1", "run 2"}));
}

namespace {
int FreesItselfOnRun(ACT* act, int message, std::intptr_t, std::intptr_t) {
  if (message == ACTMSG_RUN) {
    g_log.push_back("run " + Name(act));
    FreeACT(act);
  }
  return 0;
}
}  // namespace

TEST_F(ACTTree, AChildThatFreesItselfWhileRunningLeavesTheWalkToItsSibling) {
  ACT* record = MakeACT(Logger, 1);
  AddChild(record, MakeACT(FreesItselfOnRun, 2));
  AddChild(record, MakeACT(Logger, 3));
  g_log.clear();
  RunACT(record);
  // The walk must not depend on record 2 after its handler returns. Its own destroy message is
  // missing from the log because that handler records only runs.
  EXPECT_EQ(g_log, (std::vector<std::string>{"1:5", "run 2", "1:3:2", "3:5", "3:6", "1:6"}));
  FreeACT(record);
}

TEST_F(ACTTree, The113thMakeThrowsEmptyMemory) {
  for (int i = 0; i < 112; ++i) MakeACT(nullptr, i);
  try {
    MakeACT(nullptr, 0);
    FAIL() << "the table is exhausted";
  } catch (const ExceptionHandle& e) {
    EXPECT_STREQ(e.source, "act");
    EXPECT_EQ(e.line, 224);
    EXPECT_EQ(e.type, 0);
    EXPECT_STREQ(e.message, "MakeACT: Empty Memory!!");
  }
}

TEST_F(ACTTree, UnlinkRepairsTheCircularList) {
  ACT* parent = MakeACT(nullptr, 0);
  ACT* a = MakeACT(nullptr, 1);
  ACT* b = MakeACT(nullptr, 2);
  AddChild(parent, a);
  AddChild(parent, b);
  UnlinkACT(parent, b);
  // b was last, so lastChild moves back to a, which then closes the ring on itself.
  EXPECT_EQ(parent->lastChild, a);
  EXPECT_EQ(a->next, a);
  UnlinkACT(parent, a);
  EXPECT_EQ(parent->lastChild, nullptr);
}

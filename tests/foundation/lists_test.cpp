/*
 * Tests the intrusive lists: groups whose nodes carry their own links and owner, and the plain
 * Chain functions for simple next pointers. Nodes made with new belong to their group once
 * inserted and are deleted with it, unless Remove hands them back. InsertBefore with a null
 * position appends, which is how the tests fill their groups.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/lists.h"

namespace {

struct Item : CListNode<Item> {
  explicit Item(int v, std::vector<int>* log = nullptr) : value(v), log(log) {}
  // The log shows the order of destruction, so the vector has to outlive the item.
  ~Item() override {
    if (log) log->push_back(value);
  }
  int value;
  std::vector<int>* log;
};

struct Items : CListGroup<Item> {};

// The members head to tail; checks on the way that the prev links and the count agree.
std::vector<int> Values(const Items& group) {
  std::vector<int> values, backwards;
  // Walks the next links and then the prev links, since a faulty insert or removal can leave one
  // direction intact and break the other.
  for (Item* i = group.Head(); i; i = i->Next()) values.push_back(i->value);
  for (Item* i = group.Tail(); i; i = i->Prev()) backwards.insert(backwards.begin(), i->value);
  EXPECT_EQ(backwards, values) << "prev links";
  EXPECT_EQ(group.count, static_cast<int>(values.size()));
  return values;
}

struct Command : CDoubleListNode<Command> {};
struct Commands : CDoubleListGroup<Command> {};

}  // namespace

TEST(ListGroup, InsertBeforeCoversEmptyTailHeadAndMiddle) {
  Items group;
  group.InsertBefore(nullptr, new Item(2));          // empty list
  group.InsertBefore(nullptr, new Item(4));          // after the tail
  group.InsertBefore(group.Head(), new Item(1));     // before the head
  // GetAt(-1) is the tail, 4, so 3 lands between 2 and 4.
  group.InsertBefore(group.GetAt(-1), new Item(3));  // in the middle
  EXPECT_EQ(Values(group), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(group.count, 4);
  EXPECT_EQ(group.Head()->prev, nullptr);
  EXPECT_EQ(group.Tail()->next, nullptr);
}

TEST(ListGroup, InsertsAWholeChainAndReturnsItsLastNode) {
  Items group;
  group.InsertBefore(nullptr, new Item(1));
  group.InsertBefore(nullptr, new Item(5));
  Item* a = new Item(2);
  Item* b = new Item(3);
  Item* c = new Item(4);
  // The three nodes are linked to each other before the insert, which takes them all over: count
  // grows by 3 and each gets its owner.
  a->next = b;
  b->prev = a;
  b->next = c;
  c->prev = b;
  EXPECT_EQ(group.InsertBefore(group.Tail(), a), c);
  EXPECT_EQ(Values(group), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(b->owner, &group);
  EXPECT_EQ(group.InsertBefore(nullptr, nullptr), nullptr);
}

TEST(ListGroup, RemovingTheOnlyMemberEmptiesTheGroup) {
  Items group;
  Item* only = group.InsertBefore(nullptr, new Item(1));
  EXPECT_EQ(group.Remove(only), only);
  EXPECT_EQ(group.head, nullptr);
  EXPECT_EQ(group.tail, nullptr);
  EXPECT_EQ(group.count, 0);
  EXPECT_EQ(only->owner, nullptr);
  // A second removal is refused because the first one cleared the owner. The node now belongs to
  // the test, which deletes it.
  EXPECT_EQ(group.Remove(only), nullptr);
  delete only;
}

TEST(ListGroup, RemoveRefusesNullAndNodesOfOtherGroups) {
  Items a, b;
  a.InsertBefore(nullptr, new Item(1));
  Item* foreign = b.InsertBefore(nullptr, new Item(2));
  EXPECT_EQ(a.Remove(nullptr), nullptr);
  // Unlinking a node of b through a would spoil the head, tail and count of both groups.
  EXPECT_EQ(a.Remove(foreign), nullptr);
  EXPECT_EQ(a.count, 1);
  EXPECT_EQ(b.count, 1);
  EXPECT_EQ(foreign->owner, &b);
}

TEST(DoubleListGroup, RemoveChecksMembershipToo) {
  Commands a, b;
  a.InsertBefore(nullptr, new Command);
  Command* foreign = b.InsertBefore(nullptr, new Command);
  // Never inserted anywhere, so it has no owner; being on the stack, it must not end up in a group
  // that deletes its members.
  Command loose;
  EXPECT_EQ(a.Remove(foreign), nullptr);
  EXPECT_EQ(a.Remove(&loose), nullptr);
  EXPECT_EQ(a.count, 1);
  EXPECT_EQ(b.Remove(foreign), foreign);
  delete foreign;
}

TEST(ListGroup, GetAtCountsFromEitherEnd) {
  Items one;
  Item* single = one.InsertBefore(nullptr, new Item(7));
  EXPECT_EQ(one.GetAt(-1), single);
  EXPECT_EQ(one.GetAt(0), single);
  // Valid indexes run from -count to count - 1.
  EXPECT_EQ(one.GetAt(1), nullptr);   // i == count
  EXPECT_EQ(one.GetAt(-2), nullptr);  // -count - 1

  Items five;
  for (int v = 0; v < 5; ++v) five.InsertBefore(nullptr, new Item(v));
  struct Case {
    int index, value;
  } cases[] = {{0, 0}, {2, 2}, {3, 3}, {4, 4}, {-1, 4}, {-3, 2}, {-4, 1}, {-5, 0}};
  for (const Case& c : cases) EXPECT_EQ(five.GetAt(c.index)->value, c.value) << c.index;
  EXPECT_EQ(five.GetAt(5), nullptr);
  EXPECT_EQ(five.GetAt(-6), nullptr);
}

TEST(ListGroup, DeletingAMemberDirectlyKeepsTheGroupConsistent) {
  Items group;
  for (int v = 1; v <= 3; ++v) group.InsertBefore(nullptr, new Item(v));
  // The destructor of the node takes it out of the group, joining 1 and 3 and lowering the count.
  delete group.GetAt(1);
  EXPECT_EQ(Values(group), (std::vector<int>{1, 3}));
  EXPECT_EQ(group.count, 2);
  EXPECT_EQ(group.Head()->next, group.Tail());
  EXPECT_EQ(group.Tail()->prev, group.Head());
}

TEST(ListGroup, DestroyingAGroupOfGroupsDestroysTheTreeFirstToLast) {
  std::vector<int> log;
  // A ListGroup can hold members and be a member itself, which makes the tree possible.
  struct Branch : ListGroup {};
  auto* root = new Branch;
  for (int b = 0; b < 2; ++b) {
    auto* branch = new Branch;
    for (int v = 0; v < 2; ++v) branch->InsertBefore(nullptr, new Item(b * 10 + v, &log));
    root->InsertBefore(nullptr, branch);
  }
  ListGroup outer;
  outer.InsertBefore(nullptr, root);
  delete root;  // unlinks itself from outer as it goes
  // Values are b * 10 + v, so the first branch is destroyed completely, 0 and 1, before the
  // second, 10 and 11.
  EXPECT_EQ(log, (std::vector<int>{0, 1, 10, 11}));
  EXPECT_EQ(outer.count, 0);
}

TEST(Chain, AppendsAndIndexes) {
  struct Link {
    Link* next = nullptr;
    int value;
  };
  Link a{nullptr, 1}, b{nullptr, 2}, c{nullptr, 3};
  // The type is given explicitly because it cannot be deduced from nullptr. Appending to an empty
  // chain makes the new link the head.
  Link* head = ChainAppend<Link>(nullptr, &a);
  EXPECT_EQ(head, &a);
  head = ChainAppend(head, &b);
  head = ChainAppend(head, &c);
  EXPECT_EQ(ChainGetAt(head, 0), &a);
  EXPECT_EQ(ChainGetAt(head, 2), &c);
  // Index 3 is one past the last link and gives null.
  EXPECT_EQ(ChainGetAt(head, 3), nullptr);
}

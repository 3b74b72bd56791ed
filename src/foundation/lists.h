// Intrusive, doubly linked, owning lists. A node knows its group and unlinks itself when it is
// destroyed; a group deletes its members when it is destroyed. The two families (DoubleList*
// for command nodes and groups, List* for table and history records) never mix.
#pragma once

#include <cstdint>

namespace detail {

// The list operations shared by both families. Node has prev, next and owner; Group derives
// from this with itself as Group.
template <typename Node, typename Group>
class ListCore {
 public:
  Node* head = nullptr;
  Node* tail = nullptr;
  std::int32_t count = 0;

  // Links a chain (one node, or nodes linked through prev and next with the last next null) in
  // front of before, or after the tail when before is null. Returns the chain's last node.
  Node* InsertBefore(Node* before, Node* chain) {
    if (!chain) return nullptr;
    Group* self = static_cast<Group*>(this);
    Node* last = chain;
    for (;;) {
      last->owner = self;
      ++count;
      if (!last->next) break;
      last = last->next;
    }
    if (!before) {
      chain->prev = tail;
      if (tail) tail->next = chain;
      else head = chain;
      tail = last;
    } else {
      chain->prev = before->prev;
      if (before->prev) before->prev->next = chain;
      else head = chain;
      last->next = before;
      before->prev = last;
    }
    return last;
  }

  // Unlinks a member; null (and nothing changes) for null or a node of another group.
  Node* Remove(Node* node) {
    if (count == 0 || !node || node->owner != static_cast<Group*>(this)) return nullptr;
    if (node->prev) node->prev->next = node->next;
    else head = node->next;
    if (node->next) node->next->prev = node->prev;
    else tail = node->prev;
    node->prev = node->next = nullptr;
    node->owner = nullptr;
    --count;
    return node;
  }

  // The i-th member from the head (i >= 0) or from the tail (-1 is the tail); null outside.
  // Walks from the nearer end.
  Node* GetAt(std::int32_t i) const {
    if (i >= count || (i < 0 && -static_cast<std::int64_t>(i) > count)) return nullptr;
    if (i < 0) i = count + i;
    Node* node;
    if (i <= count / 2) {
      node = head;
      for (std::int32_t k = 0; k < i; ++k) node = node->next;
    } else {
      node = tail;
      for (std::int32_t k = count - 1; k > i; --k) node = node->prev;
    }
    return node;
  }

 protected:
  void DeleteMembers() {
    while (count > 0) delete head;
  }
};

}  // namespace detail

class DoubleListGroup;

class DoubleListNode {
 public:
  DoubleListNode() = default;
  virtual ~DoubleListNode();
  DoubleListNode(const DoubleListNode&) = delete;
  DoubleListNode& operator=(const DoubleListNode&) = delete;

  DoubleListNode* prev = nullptr;
  DoubleListNode* next = nullptr;
  DoubleListGroup* owner = nullptr;
};

class DoubleListGroup : public DoubleListNode, public detail::ListCore<DoubleListNode, DoubleListGroup> {
 public:
  DoubleListGroup() = default;
  ~DoubleListGroup() override;
};

class ListGroup;

class ListNode {
 public:
  ListNode() = default;
  virtual ~ListNode();
  ListNode(const ListNode&) = delete;
  ListNode& operator=(const ListNode&) = delete;

  ListNode* prev = nullptr;
  ListNode* next = nullptr;
  ListGroup* owner = nullptr;
};

class ListGroup : public ListNode, public detail::ListCore<ListNode, ListGroup> {
 public:
  ListGroup() = default;
  ~ListGroup() override;
};

namespace detail {

// Typed access over a family's node and group; no virtual operation is added.
template <typename Base, typename T>
class TypedNode : public Base {
 public:
  T* Next() const { return static_cast<T*>(this->next); }
  T* Prev() const { return static_cast<T*>(this->prev); }
};

template <typename Base, typename T>
class TypedGroup : public Base {
 public:
  T* Head() const { return static_cast<T*>(this->head); }
  T* Tail() const { return static_cast<T*>(this->tail); }
  T* InsertBefore(T* before, T* chain) { return static_cast<T*>(Base::InsertBefore(before, chain)); }
  T* Remove(T* node) { return static_cast<T*>(Base::Remove(node)); }
  T* GetAt(std::int32_t i) const { return static_cast<T*>(Base::GetAt(i)); }
};

}  // namespace detail

template <typename T>
using CDoubleListNode = detail::TypedNode<DoubleListNode, T>;
template <typename T>
using CDoubleListGroup = detail::TypedGroup<DoubleListGroup, T>;
template <typename T>
using CListNode = detail::TypedNode<ListNode, T>;
template <typename T>
using CListGroup = detail::TypedGroup<ListGroup, T>;

// Singly linked chains whose link is the member next: append at the end (returns the head,
// which is element when head is null) and the n-th element (null when the chain is shorter).
template <typename T>
T* ChainAppend(T* head, T* element) {
  if (!head) return element;
  T* last = head;
  while (last->next) last = last->next;
  last->next = element;
  return head;
}

template <typename T>
T* ChainGetAt(T* head, int n) {
  for (; head && n > 0; --n) head = head->next;
  return n < 0 ? nullptr : head;
}

// The retained view tree: every view is an ssView; an ssGroup holds children in a ring and
// updates and draws them in the order they were added (the last on top).
#pragma once

#include <cstdint>

struct DrawContext;
class ssGroup;

// Message words are pointer-sized: several messages carry addresses.
using ViewParam = std::intptr_t;

enum ViewFlag : std::uint16_t {
  VIEW_SHOWN = 0x1,
  VIEW_FOCUSED = 0x4,
};

enum ViewMessage : int {
  VM_COUNT = 0,
  VM_ATTACHED = 1,
  VM_DETACHED = 2,
  VM_UPDATE = 0x4001,
  VM_GET_TRANSFORM = 0x4002,
  VM_COMPOSE_TRANSFORM = 0x4003,
  VM_HIT_TEST = 0x4004,
  VM_COLLECT_DIRTY = 0x4065,
  VM_PRESENTED = 0x4066,
  VM_INVALIDATE = 0x4067,
  VM_ADD_DIRTY_RECT = 0x4068,
  VM_PRESENT_NOW = 0x4069,
};

enum DispatchKind : int {
  DISPATCH_SELF = 0,
  DISPATCH_FOCUS = 1,
  DISPATCH_FIRST = 2,
  DISPATCH_ALL = 3,
  DISPATCH_FIND = 4,
};

class ssView {
 public:
  ssView();
  virtual ~ssView();
  ssView(const ssView&) = delete;
  ssView& operator=(const ssView&) = delete;

  // Leaves the parent: VM_DETACHED, hide, unlink.
  virtual void Detach();
  // Detach, then delete the object; 0.
  virtual int Destroy();
  virtual int OnMessage(int msg, ViewParam p1, ViewParam p2);
  // Routes one message by kind; DISPATCH_FIND gives the found view (as a ViewParam) or 0.
  virtual ViewParam Dispatch(int kind, int msg, ViewParam p1, ViewParam p2);
  virtual void Update();
  virtual void Draw(DrawContext* context);
  virtual void SetFlag(std::uint16_t bits, int on);
  virtual void Show();
  virtual void Hide();

  // Null when the view is its parent's last child.
  ssView* GetNext() const;
  bool IsShown() const { return (flags & VIEW_SHOWN) != 0; }

  ssGroup* parent = nullptr;
  ssView* next = nullptr;
  std::uint16_t flags = VIEW_SHOWN;

 protected:
  // Takes the view out of its parent's ring (moving the parent's focus on) and clears its links.
  void Unlink();

  friend class ssGroup;
};

class ssGroup : public virtual ssView {
 public:
  ssGroup() = default;

  // Destroys every child, then detaches like a plain view.
  void Detach() override;
  int OnMessage(int msg, ViewParam p1, ViewParam p2) override;
  ViewParam Dispatch(int kind, int msg, ViewParam p1, ViewParam p2) override;
  void Update() override;
  void Draw(DrawContext* context) override;

  // Appends the child (the new last child) and sends it VM_ATTACHED; its result is returned.
  // A child that still has a parent is unlinked from it first.
  int AddChild(ssView* child);
  // In front of before, or appended when before is null; no message.
  void InsertChild(ssView* child, ssView* before);
  // Unlinks the child from the ring; its own parent and next are left to the caller.
  void RemoveChild(ssView* child);
  ssView* GetFirstChild() const;
  ssView* GetPrevChild(const ssView* child) const;
  void SetFocus(ssView* child);

  void DestroyChildren();
  void UpdateChildren();
  void DrawChildren(DrawContext* context);

  ssView* last = nullptr;
  ssView* focus = nullptr;

 private:
  void Append(ssView* child);
};

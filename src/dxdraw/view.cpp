/*
 * Gives a lone view its default behaviour and takes it out of its parent's ring. Destroy runs
 * Detach and then deletes the object; Detach sends VM_DETACHED before it hides and unlinks, so the
 * handler can still reach the parent.
 */
#include "dxdraw/view.h"

ssView::ssView() = default;

ssView::~ssView() = default;

void ssView::Unlink() {
  if (parent) {
    ssGroup* group = parent;
    group->RemoveChild(this);
    // RemoveChild leaves next alone, so it can still name the new focus; an emptied group gets
    // null.
    if (group->focus == this) group->SetFocus(group->last ? next : nullptr);
  }
  parent = nullptr;
  next = nullptr;
}

void ssView::Detach() {
  OnMessage(VM_DETACHED, 0, 0);
  Hide();
  Unlink();
}

int ssView::Destroy() {
  Detach();
  delete this;
  return 0;
}

int ssView::OnMessage(int msg, ViewParam p1, ViewParam p2) {
  if (msg == VM_COUNT) ++*reinterpret_cast<int*>(p1);
  return 1;
}

ViewParam ssView::Dispatch(int kind, int msg, ViewParam p1, ViewParam p2) {
  switch (kind) {
    case DISPATCH_SELF:
    case DISPATCH_FOCUS:
    case DISPATCH_FIRST:
    case DISPATCH_ALL:
      return OnMessage(msg, p1, p2);
    case DISPATCH_FIND:
      return OnMessage(msg, p1, p2) == 0 ? reinterpret_cast<ViewParam>(this) : 0;
    default:
      return 1;
  }
}

void ssView::Update() {}

void ssView::Draw(DrawContext*) {}

void ssView::SetFlag(std::uint16_t bits, int on) {
  flags = on ? static_cast<std::uint16_t>(flags | bits) : static_cast<std::uint16_t>(flags & ~bits);
}

void ssView::Show() {
  if (!IsShown()) SetFlag(VIEW_SHOWN, 1);
}

void ssView::Hide() {
  if (IsShown()) SetFlag(VIEW_SHOWN, 0);
}

ssView* ssView::GetNext() const {
  // In the ring, the last child's next is the first child, not null.
  if (parent && parent->last == this) return nullptr;
  return next;
}

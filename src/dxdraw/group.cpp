/*
 * Keeps a group's children in a singly linked ring and passes updates, drawing and messages
 * through it. The group stores the last child, whose next is the first, so both ends are reached
 * at once, while going backwards takes a walk round the ring. Ring order is also the order of
 * updating and drawing.
 */
#include "dxdraw/view.h"

void ssGroup::Append(ssView* child) {
  // Linking a view that is still in a ring would corrupt both rings.
  if (child->parent) child->Unlink();
  child->parent = this;
  if (last) {
    child->next = last->next;
    last->next = child;
  } else {
    child->next = child;
  }
  last = child;
}

// Unlike InsertChild, this tells the child with VM_ATTACHED and returns its answer.
int ssGroup::AddChild(ssView* child) {
  Append(child);
  return child->OnMessage(VM_ATTACHED, 0, 0);
}

void ssGroup::InsertChild(ssView* child, ssView* before) {
  if (!before || before->parent != this || before == child) {
    Append(child);
    return;
  }
  if (child->parent) child->Unlink();
  child->parent = this;
  // Read after Unlink, because the child may have been in this ring. The last child stays last: a
  // view put before the first one lands between last and first, and GetFirstChild then finds it.
  ssView* previous = last;
  while (previous->next != before) previous = previous->next;
  previous->next = child;
  child->next = before;
}

void ssGroup::RemoveChild(ssView* child) {
  if (!last || !child) return;
  // Starting at last covers the wrap: in A, B, C with C removed, the walk stops at B, which then
  // points to A and becomes last.
  ssView* previous = last;
  while (previous->next != child) {
    previous = previous->next;
    if (previous == last) return;  // not a child of this group
  }
  if (previous == child) {  // the only child
    last = nullptr;
    return;
  }
  previous->next = child->next;
  if (child == last) last = previous;
}

ssView* ssGroup::GetFirstChild() const { return last ? last->next : nullptr; }

ssView* ssGroup::GetPrevChild(const ssView* child) const {
  if (!last || child == last->next) return nullptr;
  ssView* previous = last->next;
  while (previous->next != child) {
    previous = previous->next;
    if (previous == last->next) return nullptr;
  }
  return previous;
}

void ssGroup::SetFocus(ssView* child) {
  if (child == focus) return;
  if (focus) focus->SetFlag(VIEW_FOCUSED, 0);
  if (child) child->SetFlag(VIEW_FOCUSED, 1);
  focus = child;
}

void ssGroup::DestroyChildren() {
  for (ssView* child = last; child; child = GetPrevChild(child)) child->Hide();
  while (last) {
    ssView* child = last;
    child->Destroy();
    if (last == child) RemoveChild(child);  // a child that stayed linked must not stall the loop
  }
  focus = nullptr;
  // The qualified call is needed: plain Detach() is virtual and would come back here without end.
  ssView::Detach();
}

void ssGroup::Detach() { DestroyChildren(); }

void ssGroup::UpdateChildren() {
  for (ssView* child = GetFirstChild(); child;) {
    // Read before Update, so a child may leave the ring during its own update. DrawChildren reads
    // it afterwards and so needs the child still linked after its Draw.
    ssView* following = child->GetNext();
    child->Update();
    child = following;
  }
}

void ssGroup::DrawChildren(DrawContext* context) {
  for (ssView* child = GetFirstChild(); child; child = child->GetNext()) child->Draw(context);
}

void ssGroup::Update() { UpdateChildren(); }

void ssGroup::Draw(DrawContext* context) { DrawChildren(context); }

int ssGroup::OnMessage(int msg, ViewParam p1, ViewParam p2) {
  if (msg == VM_COUNT) {
    ++*reinterpret_cast<int*>(p1);
    for (ssView* child = GetFirstChild(); child; child = child->GetNext()) child->OnMessage(msg, p1, p2);
    return 1;
  }
  return ssView::OnMessage(msg, p1, p2);
}

ViewParam ssGroup::Dispatch(int kind, int msg, ViewParam p1, ViewParam p2) {
  switch (kind) {
    case DISPATCH_SELF:
      return OnMessage(msg, p1, p2);
    case DISPATCH_FOCUS:
      return focus ? focus->Dispatch(kind, msg, p1, p2) : 1;
    case DISPATCH_FIRST: {
      ssView* first = GetFirstChild();
      return first ? first->Dispatch(kind, msg, p1, p2) : 1;
    }
    case DISPATCH_ALL:
      OnMessage(msg, p1, p2);
      for (ssView* child = GetFirstChild(); child; child = child->GetNext()) child->Dispatch(kind, msg, p1, p2);
      return 1;
    case DISPATCH_FIND:
      // An answer of 0 means found here. The cast to ssView* fixes which address the integer
      // carries, since a base may lie elsewhere than the group itself.
      if (OnMessage(msg, p1, p2) == 0) return reinterpret_cast<ViewParam>(static_cast<ssView*>(this));
      for (ssView* child = GetFirstChild(); child; child = child->GetNext()) {
        if (ViewParam found = child->Dispatch(kind, msg, p1, p2)) return found;
      }
      return 0;
    default:
      return 1;
  }
}

/*
 * Places views on the screen and carries transforms down the view tree, by two routes. For
 * drawing, a group takes its parent's stored matrix and summary through VM_GET_TRANSFORM and adds
 * its own, which relies on the parent having set up its values just before. For questions such as
 * ScreenOrigin, VM_COMPOSE_TRANSFORM climbs through the parents and builds a separate matrix on
 * the way back, so it also works outside a draw.
 */
#include "dxdraw/draw_view.h"

#include <cmath>
#include <cstring>

void TransformSummary::Reset() {
  // Clearing by memset needs the struct to stay plain floats, without virtual functions or owning
  // members. Scale must then be 1, since it is accumulated by multiplication and a 0 would stick.
  std::memset(this, 0, sizeof *this);
  scale[0] = scale[1] = scale[2] = 1;
}

DrawView::DrawView(std::uintptr_t userWord) : userWord(userWord) {}

void DrawView::SetPosPt(const POINT* point) {
  position[0] = static_cast<float>(point->x);
  position[1] = static_cast<float>(point->y);
}

void DrawView::SetPos(int x, int y) {
  position[0] = static_cast<float>(x);
  position[1] = static_cast<float>(y);
}

void DrawView::SetPosF(float x, float y) {
  position[0] = x;
  position[1] = y;
}

void DrawView::GetRect(RECT*) {}

// Only ancestors add to the matrix; this view's position is then projected through it, into 16-bit
// coordinates.
POINT DrawView::ScreenOrigin(TransformSummary* composed) {
  Matrix4 local;
  std::memcpy(local, g_IdentityMatrix, sizeof local);
  TransformSummary localSummary;
  if (parent)
    parent->OnMessage(VM_COMPOSE_TRANSFORM, reinterpret_cast<ViewParam>(&local[0]),
                      reinterpret_cast<ViewParam>(&localSummary));
  std::int16_t projected[2];
  Matrix::ProjectPoint(local, position, projected);
  if (composed) *composed = localSummary;
  return POINT{projected[0], projected[1]};
}

void DrawView::LocalToScreen(POINT* points, int count) {
  POINT origin = ScreenOrigin();
  for (int i = 0; i < count; ++i) {
    points[i].x += origin.x;
    points[i].y += origin.y;
  }
}

// Treats the rectangle as two points, which depends on RECT holding left, top, right, bottom in
// the layout of two POINTs.
void DrawView::LocalToScreenRect(RECT* rect) { LocalToScreen(reinterpret_cast<POINT*>(rect), 2); }

void DrawView::ScreenToLocal(POINT* points, int count) {
  POINT origin{0, 0};
  LocalToScreen(&origin, 1);
  for (int i = 0; i < count; ++i) {
    points[i].x -= origin.x;
    points[i].y -= origin.y;
  }
}

void DrawView::ScreenToLocalRect(RECT* rect) { ScreenToLocal(reinterpret_cast<POINT*>(rect), 2); }

void DrawView::ApplyTransform(float* m) {
  if (!m) return;
  if (transformFlags & XFORM_ROTATE_B) Matrix::Rotate(m, rotationB[0], rotationB[1], rotationB[2]);
  Matrix::Translate(m, position[0], position[1], position[2]);
  if (transformFlags & XFORM_ROTATE_A) Matrix::Rotate(m, rotationA[0], rotationA[1], rotationA[2]);
  if (transformFlags & XFORM_SCALE) Matrix::Scale(m, scale[0], scale[1], scale[2]);
  if (transformFlags & XFORM_PIVOT) Matrix::Translate(m, -pivot[0], -pivot[1], -pivot[2]);
}

void DrawView::AccumulateTransform(TransformSummary* s) {
  if (!s) return;
  for (int i = 0; i < 3; ++i) {
    s->rotationA[i] += static_cast<float>(rotationA[i]);
    s->scale[i] *= scale[i];
    s->pivot[i] += pivot[i];
    s->rotationB[i] += static_cast<float>(rotationB[i]);
    s->position[i] += position[i];
  }
}

void DrawView::InheritTransform() {
  summary.Reset();
  matrix = g_RootMatrix;
  if (parent)
    parent->OnMessage(VM_GET_TRANSFORM, reinterpret_cast<ViewParam>(&matrix), reinterpret_cast<ViewParam>(&summary));
}

int DrawView::OnMessage(int msg, ViewParam p1, ViewParam p2) {
  if (msg == VM_UPDATE) {
    if (updateCallback) updateCallback(this);
    return 0;
  }
  return ssView::OnMessage(msg, p1, p2);
}

void DrawView::Update() {
  if (updateCallback) updateCallback(this);
}

DrawGroup::DrawGroup() : DrawView(0) {}

void DrawGroup::GetRect(RECT* out) {
  TransformSummary composed;
  POINT origin = ScreenOrigin(&composed);
  float sx = scale[0] * composed.scale[0], sy = scale[1] * composed.scale[1];
  out->left = origin.x;
  out->top = origin.y;
  out->right = origin.x + static_cast<std::int32_t>(std::trunc(width * sx));
  out->bottom = origin.y + static_cast<std::int32_t>(std::trunc(height * sy));
}

void DrawGroup::Update() {
  DrawView::Update();
  UpdateChildren();
}

void DrawGroup::Draw(DrawContext* context) {
  if (!IsShown()) return;
  UnderTransform([&] { DrawChildren(context); });
}

int DrawGroup::OnMessage(int msg, ViewParam p1, ViewParam p2) {
  switch (msg) {
    case VM_UPDATE:
      if (updateCallback) updateCallback(this);
      return 0;
    case VM_GET_TRANSFORM:
      if (p2) *reinterpret_cast<TransformSummary*>(p2) = summary;
      if (p1) *reinterpret_cast<float**>(p1) = matrix;
      return 0;
    case VM_COMPOSE_TRANSFORM:
      // The parent goes first, so the outermost transform is multiplied in first and this group's
      // last.
      if (parent) parent->OnMessage(msg, p1, p2);
      ApplyTransform(reinterpret_cast<float*>(p1));
      AccumulateTransform(reinterpret_cast<TransformSummary*>(p2));
      return 0;
    case VM_HIT_TEST: {
      if (!IsShown()) return 0;
      auto* point = reinterpret_cast<POINT*>(p1);
      auto* found = reinterpret_cast<ssView**>(p2);
      // Children are tested in this group's coordinates: (50,40) with the group at (10,20) becomes
      // (40,20). A miss puts the point back, because a parent group tests its next child with the
      // same POINT; a hit leaves it shifted.
      POINT saved = *point;
      point->x -= static_cast<std::int32_t>(position[0]);
      point->y -= static_cast<std::int32_t>(position[1]);
      *found = nullptr;
      // Last to first is the reverse of the drawing order, so the view drawn on top is found
      // first.
      for (ssView* child = last; child; child = GetPrevChild(child)) {
        child->OnMessage(msg, p1, p2);
        if (*found) return 1;
      }
      *point = saved;
      return 0;
    }
    default:
      return ssGroup::OnMessage(msg, p1, p2);
  }
}

// Views with a 2-D placement (held as a 3-D transform) and an update callback, and groups that
// draw their children under their transform.
#pragma once

#include <cstdint>

#include "dxdraw/matrix.h"
#include "dxdraw/view.h"
#include "foundation/geometry.h"

enum TransformFlag : std::uint32_t {
  XFORM_PIVOT = 0x1,
  XFORM_SCALE = 0x2,
  XFORM_ROTATE_A = 0x4,
  XFORM_ROTATE_B = 0x8,
};

// The accumulated transform of a view's ancestors and itself.
struct TransformSummary {
  float position[3];
  float pivot[3];
  float scale[3];
  float rotationA[3];
  float rotationB[3];

  TransformSummary() { Reset(); }
  // All zero, the scale product (1, 1, 1).
  void Reset();
};

class DrawView;
using DrawViewCallback = void (*)(DrawView* view);

class DrawView : public virtual ssView {
 public:
  explicit DrawView(std::uintptr_t userWord = 0);

  virtual void SetPosPt(const POINT* point);
  virtual void SetPos(int x, int y);
  virtual void SetPosF(float x, float y);
  virtual void GetRect(RECT* out);
  // Add (or subtract) the view's screen origin.
  virtual void LocalToScreen(POINT* points, int count);
  virtual void LocalToScreenRect(RECT* rect);
  virtual void ScreenToLocal(POINT* points, int count);
  virtual void ScreenToLocalRect(RECT* rect);
  // Multiplies the view's transform into m (nothing when null).
  virtual void ApplyTransform(float* m);
  // Adds the view's values into the summary (nothing when null).
  virtual void AccumulateTransform(TransformSummary* summary);

  int OnMessage(int msg, ViewParam p1, ViewParam p2) override;
  void Update() override;

  // The summary reset and the matrix pointer at g_RootMatrix, then both taken from the parent.
  void InheritTransform();
  // The projected position under every ancestor's transform (own rotation, scale and pivot do
  // not move it); summary, when given, gets the ancestors' accumulated values.
  POINT ScreenOrigin(TransformSummary* composed = nullptr);

  std::uintptr_t userWord;
  DrawViewCallback updateCallback = nullptr;
  float* matrix = g_RootMatrix;
  float position[3] = {0, 0, 0};
  float pivot[3] = {0, 0, 0};
  float scale[3] = {1, 1, 1};
  std::int32_t rotationA[3] = {0, 0, 0};
  std::int32_t rotationB[3] = {0, 0, 0};
  std::uint32_t transformFlags = XFORM_PIVOT | XFORM_SCALE;
  TransformSummary summary;
};

class DrawGroup : public DrawView, public virtual ssGroup {
 public:
  DrawGroup();

  void GetRect(RECT* out) override;
  int OnMessage(int msg, ViewParam p1, ViewParam p2) override;
  // The update callback, then every child's Update.
  void Update() override;
  // Nothing when hidden; else the children under the group's transform.
  void Draw(DrawContext* context) override;

  std::int16_t width = 0;
  std::int16_t height = 0;

 protected:
  // Runs fn under the group's transform: the parent's matrix and summary inherited, the group's
  // own values added, the current matrix pushed and multiplied, then popped again. A tree deeper
  // than the stack runs nothing below the level that did not fit.
  template <class Fn>
  void UnderTransform(Fn fn) {
    InheritTransform();
    AccumulateTransform(&summary);
    if (!PushMatrix(matrix)) return;
    ApplyTransform(matrix);
    fn();
    PopMatrix(matrix);
  }
};

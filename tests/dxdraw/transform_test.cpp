/*
 * Checks how nested views map points to the screen and back, the matrix functions and matrix stack
 * used for that, and the tracking of the menu item under the pointer. The matrix stack is shared
 * global state, so tests that use it create it first and free it at the end, either through
 * TransformTest or by themselves. Views are locals linked by plain pointers, so the tests take
 * their trees apart before the views go out of scope.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "dxdraw/draw_view.h"
#include "dxdraw/matrix.h"
#include "dxdraw/menu_hover.h"

namespace {

class TransformTest : public ::testing::Test {
 protected:
  // 128 levels are far more than the trees in these tests nest, so the depth limit plays no part
  // in them.
  void SetUp() override { CreateMatrixStack(128); }
  void TearDown() override { FreeMatrixStack(); }
};

// Maps the view's local (0, 0) to the screen; the second argument is the number of points.
POINT Origin(DrawView& view) {
  POINT p{0, 0};
  view.LocalToScreen(&p, 1);
  return p;
}

// Positions add up along the parent chain: 100 + 10 + 5 = 115 and 50 + 10 + 5 = 65. The way back
// subtracts the same sums, so (120, 70) becomes (5, 5).
TEST_F(TransformTest, NestedGroupsAddTheirPositions) {
  DrawGroup outer, inner;
  DrawView leaf;
  outer.SetPos(100, 50);
  inner.SetPos(10, 10);
  leaf.SetPos(5, 5);
  outer.AddChild(&inner);
  inner.AddChild(&leaf);
  POINT origin = Origin(leaf);
  EXPECT_EQ(origin.x, 115);
  EXPECT_EQ(origin.y, 65);

  POINT screen{120, 70};
  leaf.ScreenToLocal(&screen, 1);
  EXPECT_EQ(screen.x, 5);
  EXPECT_EQ(screen.y, 5);
  RECT r{0, 0, 10, 10};
  leaf.LocalToScreenRect(&r);
  EXPECT_EQ(r, (RECT{115, 65, 125, 75}));
  inner.RemoveChild(&leaf);
  outer.RemoveChild(&inner);
  // Cleared by hand as well, so no view is left pointing at a parent that is destroyed before it.
  leaf.parent = nullptr;
  inner.parent = nullptr;
}

// The scale applies to what lies inside the group: the child lands at 100 + 2 × 10 = 120 and 100 +
// 2 × 20 = 140.
TEST_F(TransformTest, AGroupScaledByTwoDoublesItsChildrensDistances) {
  DrawGroup group;
  DrawView child;
  group.SetPos(100, 100);
  group.scale[0] = group.scale[1] = 2;
  child.SetPos(10, 20);
  group.AddChild(&child);
  POINT origin = Origin(child);
  EXPECT_EQ(origin.x, 120);
  EXPECT_EQ(origin.y, 140);
  // The group's own origin does not move with its own scale.
  POINT own = Origin(group);
  EXPECT_EQ(own.x, 100);
  group.width = 30;
  group.height = 40;
  RECT rect;
  // The group's scale does count for its own extent: 30 × 40 becomes 60 × 80, measured from (100,
  // 100).
  group.GetRect(&rect);
  EXPECT_EQ(rect, (RECT{100, 100, 160, 180}));
  group.RemoveChild(&child);
  child.parent = nullptr;
}

// The child's y becomes (11 − 10) × 3 = 3. Scaling before subtracting the pivot would give 33 − 10
// = 23.
TEST_F(TransformTest, PivotIsSubtractedFirst) {
  DrawGroup group;
  DrawView child;
  group.pivot[0] = 10;
  group.pivot[1] = 10;
  group.scale[0] = group.scale[1] = 3;
  child.SetPos(10, 11);
  group.AddChild(&child);
  POINT origin = Origin(child);
  EXPECT_EQ(origin.x, 0);
  EXPECT_EQ(origin.y, 3);
  group.RemoveChild(&child);
  child.parent = nullptr;
}

// Tolerates small rounding differences between matrices reached by different sequences of
// operations, and prints the index of an element that differs.
void ExpectNear(const float* a, const float* b) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a[i], b[i], 1e-5f) << i;
}

// A full turn is 65536 units. Its low 16 bits are 0, so the result has to equal the unrotated
// matrix exactly, not just nearly. A quarter turn is 16384 and takes (10, 0) to (0, 10).
TEST(MatrixTest, FullTurnEqualsNoTurnAndQuarterTurnRotates) {
  Matrix4 zero, full;
  std::memcpy(zero, g_IdentityMatrix, sizeof zero);
  std::memcpy(full, g_IdentityMatrix, sizeof full);
  Matrix::RotateZ(zero, 0);
  Matrix::RotateZ(full, 65536);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(zero[i], full[i]);

  Matrix4 quarter;
  std::memcpy(quarter, g_IdentityMatrix, sizeof quarter);
  Matrix::RotateZ(quarter, 16384);
  const float point[3] = {10, 0, 0};
  std::int16_t out[2];
  Matrix::ProjectPoint(quarter, point, out);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 10);

  // Only the low 16 bits of an angle count.
  Matrix4 wrapped;
  std::memcpy(wrapped, g_IdentityMatrix, sizeof wrapped);
  // 16384 + 196608 = 212992, whose low 16 bits are 16384 again.
  Matrix::RotateZ(wrapped, 16384 + 65536 * 3);
  ExpectNear(wrapped, quarter);
}

// Rotations do not commute, so the order is part of the contract. The arguments come as x, y, z,
// but y is applied first.
TEST(MatrixTest, RotateAppliesYThenXThenZ) {
  Matrix4 composed, byHand;
  std::memcpy(composed, g_IdentityMatrix, sizeof composed);
  std::memcpy(byHand, g_IdentityMatrix, sizeof byHand);
  Matrix::Rotate(composed, 1000, 2000, 3000);
  Matrix::RotateY(byHand, 2000);
  Matrix::RotateX(byHand, 1000);
  Matrix::RotateZ(byHand, 3000);
  ExpectNear(composed, byHand);
  // RotateY mixes rows 0 and 2 with the sign the rotation is specified with.
  Matrix4 y;
  std::memcpy(y, g_IdentityMatrix, sizeof y);
  Matrix::RotateY(y, 16384);
  EXPECT_NEAR(y[0], 0, 1e-6f);
  EXPECT_NEAR(y[2], -1, 1e-6f);
  EXPECT_NEAR(y[8], 1, 1e-6f);
}

// Fractions are cut off, so −1.9 gives −1. Larger values keep their low 16 bits: 40000 − 65536 =
// −25536, and 65541 gives 5. Values as large as 1e30 are expected to give 0.
TEST(MatrixTest, ProjectionTruncatesTowardZeroAndWrapsToSixteenBits) {
  Matrix4 m;
  std::memcpy(m, g_IdentityMatrix, sizeof m);
  struct Case {
    float x, y;
    std::int16_t px, py;
  } cases[] = {{1.9f, -1.9f, 1, -1}, {32767.0f, -32768.0f, 32767, -32768}, {32768.0f, 40000.0f, -32768, -25536},
               {-32769.0f, 65536.0f + 5, 32767, 5}, {1e30f, -1e30f, 0, 0}};
  for (const Case& c : cases) {
    const float point[3] = {c.x, c.y, 0};
    std::int16_t out[2];
    Matrix::ProjectPoint(m, point, out);
    EXPECT_EQ(out[0], c.px) << c.x;
    EXPECT_EQ(out[1], c.py) << c.y;
  }
}

TEST(MatrixTest, StackRefusesOverflowAndUnderflow) {
  // A capacity of two lets the third push hit the limit.
  CreateMatrixStack(2);
  Matrix4 m;
  std::memcpy(m, g_IdentityMatrix, sizeof m);
  EXPECT_FALSE(PopMatrix(m));
  EXPECT_TRUE(PushMatrix(m));
  m[12] = 5;
  EXPECT_TRUE(PushMatrix(m));
  EXPECT_FALSE(PushMatrix(m));
  EXPECT_EQ(MatrixStackDepth(), 2);
  // Overwrites the matrix so that the pops have to bring back the saved values, last pushed first:
  // 5, then 0.
  m[12] = 9;
  EXPECT_TRUE(PopMatrix(m));
  EXPECT_EQ(m[12], 5);
  EXPECT_TRUE(PopMatrix(m));
  EXPECT_EQ(m[12], 0);
  EXPECT_FALSE(PopMatrix(m));
  FreeMatrixStack();
}

// Counts its draws and keeps the current matrix's translation at the last one.
class DrawCounter : public DrawView {
 public:
  void Draw(DrawContext*) override {
    ++draws;
    seenX = matrix[12];
  }
  int draws = 0;
  float seenX = 0;
};

// The single level is taken by outer, so the push for inner is refused and its child is not drawn.
// A pop after that refused push would take outer's saved matrix; the final depth of 0 and the
// untouched root matrix show that pushes and pops stay paired.
TEST(MatrixTest, TooDeepATreeDrawsWhatFitsAndLeavesTheRootMatrixAlone) {
  CreateMatrixStack(1);
  DrawGroup outer, inner;
  DrawCounter fits, tooDeep;
  outer.SetPos(3, 4);
  outer.AddChild(&fits);
  outer.AddChild(&inner);
  inner.AddChild(&tooDeep);
  outer.Draw(nullptr);
  EXPECT_EQ(fits.draws, 1);
  EXPECT_EQ(fits.seenX, 3);
  EXPECT_EQ(tooDeep.draws, 0);
  EXPECT_EQ(MatrixStackDepth(), 0);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(g_RootMatrix[i], g_IdentityMatrix[i]);
  inner.RemoveChild(&tooDeep);
  outer.RemoveChild(&inner);
  outer.RemoveChild(&fits);
  tooDeep.parent = inner.parent = fits.parent = nullptr;
  FreeMatrixStack();
}

TEST_F(TransformTest, UpdateRunsTheCallbackThenTheChildren) {
  // Static, so the captureless callback below can reach it, and cleared because it would keep
  // entries if the test ran again in the same process.
  static std::vector<std::uintptr_t> order;
  order.clear();
  DrawGroup group;
  DrawView child(7);
  group.userWord = 3;
  auto note = [](DrawView* v) { order.push_back(v->userWord); };
  group.updateCallback = note;
  child.updateCallback = note;
  group.AddChild(&child);
  group.Update();
  EXPECT_EQ(order, (std::vector<std::uintptr_t>{3, 7}));
  // The update message runs the child's callback again, which adds the third entry.
  EXPECT_EQ(child.OnMessage(VM_UPDATE, 0, 0), 0);
  EXPECT_EQ(order.size(), 3u);
  group.RemoveChild(&child);
  child.parent = nullptr;
}

// Three items of 10 × 10 with gaps of 10 between them. Update returns the index of the item under
// the point, or −1, and a null view leaves the point unmapped.
class MenuHoverTest : public ::testing::Test {
 protected:
  void SetUp() override { hover.Reset(); }
  int Move(int x, int y) { return hover.Update(rects, 3, x, y, nullptr); }
  const RECT rects[3] = {{0, 0, 10, 10}, {0, 20, 10, 30}, {0, 40, 10, 50}};
  MenuHover hover;
};

// Leaving counts as one change, with the item just left kept in previous. Moving on outside the
// items is no further change.
TEST_F(MenuHoverTest, LeavingAllItemsClearsCurrentOnce) {
  EXPECT_EQ(Move(5, 5), 0);
  EXPECT_EQ(hover.changed, 1);
  EXPECT_EQ(Move(50, 50), -1);
  EXPECT_EQ(hover.changed, 1);
  EXPECT_EQ(hover.previous, 0);
  EXPECT_EQ(Move(60, 50), -1);
  EXPECT_EQ(hover.changed, 0);
}

// The item is found from where the pointer is, not from whether it moved, so a resting pointer
// takes the selection back from the keyboard. The change flag compares the item found with
// current, which is why it is set here.
TEST_F(MenuHoverTest, APointerRestingOnAnItemSelectsItOnEveryCall) {
  EXPECT_EQ(Move(5, 45), 2);
  hover.current = 0;  // keyboard input moved the selection
  EXPECT_EQ(Move(5, 45), 2);
  EXPECT_EQ(hover.current, 2);
  EXPECT_EQ(hover.changed, 1);
  EXPECT_EQ(Move(5, 46), 2);
  EXPECT_EQ(hover.changed, 0);
}

TEST_F(MenuHoverTest, PointsAreMappedIntoTheViewsCoordinates) {
  DrawGroup parent;
  DrawView view;
  parent.SetPos(100, 200);
  parent.AddChild(&view);
  // (105, 225) minus the parent's (100, 200) is (5, 25), inside the second item. Without the
  // mapping the point would hit none of them.
  EXPECT_EQ(hover.Update(rects, 3, 105, 225, &view), 1);
  parent.RemoveChild(&view);
  view.parent = nullptr;
}

}  // namespace

/*
 * Checks how sprites, surface sprites and groups in a screen's view tree report the areas they
 * need repainted. A typical test builds a small picture, adds views, calls Pass to take up their
 * first placement, changes something and compares the next Pass with a literal list in which order
 * counts. Pass empties what it reads, so calling it again with nothing changed must give no
 * rectangles. Two tests look elsewhere: one at reference counts, one at the pixels a sprite draws.
 */
#include "dxdraw/sprite.h"

#include <gtest/gtest.h>

#include <vector>

#include "dxdraw/screen_surface.h"
#include "screen_fixture.h"
#include "support/surface_builder.h"

namespace {

using DxDraw::DxDrawGroup;
using DxDraw::DxSprite;
using DxDraw::DxSurfaceSprite32;
using support::MakeSurface;
using support::SurfaceRef;

// A screen whose dirty passes are recorded rectangle by rectangle.
class SpriteTest : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    // Throws away whatever the fixture's own set-up marked dirty; otherwise those rectangles could
    // turn up in a test's first comparison.
    Pass();
  }

  // One dirty pass and the presented message: the rectangles sent up by detached views since the
  // last pass (they reach the screen's own list), then those the pass added (a list that keeps
  // rectangles apart, so a rectangle inside one already held is not added again).
  std::vector<RECT> Pass() {
    const DirtyRectList& sent = *screen->dirtyList;
    std::vector<RECT> out(sent.rects.begin(), sent.rects.begin() + sent.count);
    // The copy into out has to come first, since sent is a reference to this same list.
    screen->dirtyList->Reset(0);
    DirtyRectList list(500, 1);
    screen->OnMessage(VM_COLLECT_DIRTY, reinterpret_cast<ViewParam>(screen), reinterpret_cast<ViewParam>(&list));
    screen->OnMessage(VM_PRESENTED, 0, 0);
    out.insert(out.end(), list.rects.begin(), list.rects.begin() + list.count);
    return out;
  }
};

using Rects = std::vector<RECT>;

TEST_F(SpriteTest, MovingASpriteAddsItsOldAndNewRectangleOnce) {
  SurfaceRef picture(MakeSurface(32, 10, 5));
  auto* sprite = new DxSprite(picture.get());
  screen->AddChild(sprite);
  EXPECT_EQ(Pass(), (Rects{{0, 0, 10, 5}}));
  EXPECT_EQ(Pass(), Rects{});
  sprite->SetPos(100, 0);
  EXPECT_EQ(Pass(), (Rects{{0, 0, 10, 5}, {100, 0, 110, 5}}));
  EXPECT_EQ(Pass(), Rects{});
  sprite->Destroy();
}

TEST_F(SpriteTest, HidingAddsTheOldRectangleAndShowingTheNewOne) {
  SurfaceRef picture(MakeSurface(32, 10, 5));
  auto* sprite = new DxSprite(picture.get());
  sprite->SetPos(50, 60);
  screen->AddChild(sprite);
  Pass();
  sprite->Hide();
  EXPECT_EQ(Pass(), (Rects{{50, 60, 60, 65}}));
  sprite->Show();
  EXPECT_EQ(Pass(), (Rects{{50, 60, 60, 65}}));
  // Nothing moves here, yet setting the source rectangle counts as a change. Old and new places
  // coincide, so the list holds just one rectangle.
  sprite->SetSourceRect(nullptr);
  EXPECT_EQ(Pass(), (Rects{{50, 60, 60, 65}}));
  sprite->Destroy();
}

TEST_F(SpriteTest, MovingAGroupInvalidatesEveryChild) {
  SurfaceRef picture(MakeSurface(32, 4, 4));
  auto* group = new DxDrawGroup();
  auto* a = new DxSprite(picture.get());
  auto* b = new DxSprite(picture.get());
  b->SetPos(10, 0);
  group->AddChild(a);
  group->AddChild(b);
  screen->AddChild(group);
  Pass();
  group->SetPos(0, 20);
  // Each child gives its old and then its new place before the next child is visited: b goes from
  // (10, 0) to (10, 20).
  EXPECT_EQ(Pass(), (Rects{{0, 0, 4, 4}, {0, 20, 4, 24}, {10, 0, 14, 4}, {10, 20, 14, 24}}));
  group->Hide();
  EXPECT_EQ(Pass(), (Rects{{0, 20, 4, 24}, {10, 20, 14, 24}}));
  group->Destroy();
}

TEST_F(SpriteTest, DrawingIntoASurfaceSpriteAddsOnlyTheChangedPart) {
  auto* view = new DxSurfaceSprite32(600, 100);
  view->SetPos(20, 500);
  screen->AddChild(view);
  EXPECT_EQ(Pass(), (Rects{{20, 500, 620, 600}}));
  // The pass has used up the surface's update rectangle; were it still set, the next pass would
  // add the whole view again.
  EXPECT_TRUE(IsRectEmpty(view->update));
  view->FillXYWH(10, 10, 16, 16, 0xFFFFFF, 255);  // one 16 × 16 character cell at (10, 10)
  // The changed part is in the view's own coordinates and is shifted by its position: 20 + 10 = 30
  // and 500 + 10 = 510, each side 16 long.
  EXPECT_EQ(Pass(), (Rects{{30, 510, 46, 526}}));
  EXPECT_EQ(Pass(), Rects{});
  view->Destroy();
}

TEST_F(SpriteTest, DestroyingAShownSpriteRepaintsWhatItCovered) {
  SurfaceRef picture(MakeSurface(32, 8, 8));
  auto* sprite = new DxSprite(picture.get());
  sprite->SetPos(40, 30);
  screen->AddChild(sprite);
  Pass();
  // The last drawn rectangle has to reach the screen's own list during this call, as afterwards no
  // view is left to report it.
  sprite->Destroy();
  EXPECT_EQ(Pass(), (Rects{{40, 30, 48, 38}}));
}

TEST_F(SpriteTest, AGroupOutsideTheTreeDropsTheRectanglesOfLeavingViews) {
  SurfaceRef picture(MakeSurface(32, 8, 8));
  auto* group = new DxDrawGroup();
  auto* sprite = new DxSprite(picture.get());
  group->AddChild(sprite);
  screen->AddChild(group);
  Pass();
  group->Detach();  // destroys the sprite, whose rectangle goes up to the screen
  EXPECT_EQ(Pass(), (Rects{{0, 0, 8, 8}}));
  auto* orphan = new DxSprite(picture.get());
  // Set by hand because no pass has given this sprite a rectangle; with an empty one the check
  // below would prove nothing.
  orphan->oldRect = RECT{1, 1, 5, 5};
  group->AddChild(orphan);
  orphan->Destroy();  // the group has no parent: nothing to send the rectangle to
  EXPECT_EQ(Pass(), Rects{});
  delete group;
}

TEST_F(SpriteTest, TheHotSpotIsPlacedAtThePosition) {
  SurfaceRef picture(MakeSurface(32, 16, 16));
  SpriteFrame frame{16, 16, 8, 8, RECT{0, 0, 16, 16}, 0};
  auto* sprite = new DxSprite(picture.get(), &frame, 0);
  sprite->SetPos(100, 100);
  screen->AddChild(sprite);
  // Position minus hot spot gives the top-left, 100 - 8 = 92, and the frame's 16 pixels end at
  // 108.
  EXPECT_EQ(Pass(), (Rects{{92, 92, 108, 108}}));
  RECT bounds;
  sprite->GetBounds(&bounds);
  EXPECT_EQ(bounds, (RECT{100, 100, 100, 100}));
  sprite->Destroy();
}

TEST_F(SpriteTest, NestedGroupsPlaceTheSpriteAtTheSumOfTheirPositions) {
  SurfaceRef picture(MakeSurface(32, 2, 2));
  auto* outer = new DxDrawGroup();
  auto* inner = new DxDrawGroup();
  auto* sprite = new DxSprite(picture.get());
  outer->SetPos(100, 50);
  inner->SetPos(10, 10);
  sprite->SetPos(5, 5);
  screen->AddChild(outer);
  outer->AddChild(inner);
  inner->AddChild(sprite);
  // The left edge is 100 + 10 + 5 = 115 and the top 50 + 10 + 5 = 65; the picture is 2 pixels
  // square.
  EXPECT_EQ(Pass(), (Rects{{115, 65, 117, 67}}));
  outer->Destroy();
}

TEST_F(SpriteTest, AScaledGroupMovesItsSpritesButNotTheirSize) {
  SurfaceRef picture(MakeSurface(32, 4, 4));
  auto* group = new DxDrawGroup();
  auto* sprite = new DxSprite(picture.get());
  group->SetPos(100, 50);
  group->scale[0] = group->scale[1] = 2;
  sprite->SetPos(10, 20);
  group->AddChild(sprite);
  screen->AddChild(group);
  // The scale applies to the child's offset, not to the group's own position: 100 + 2 * 10 = 120
  // and 50 + 2 * 20 = 90. The size stays 4.
  EXPECT_EQ(Pass(), (Rects{{120, 90, 124, 94}}));
  group->Destroy();
}

TEST_F(SpriteTest, ReleasingASurfaceSpriteWithOneReferenceDeletesItAndLeavesTheGroup) {
  int before = DxDraw::g_LiveSurfaceCount;
  auto* kept = new DxSurfaceSprite32(4, 4);
  auto* view = new DxSurfaceSprite32(4, 4);
  screen->AddChild(kept);
  screen->AddChild(view);
  view->AddRef();
  // The view leaves its parent although one reference remains, so it must be added again for the
  // second half of the test.
  EXPECT_EQ(view->Release(), 1);
  EXPECT_EQ(view->parent, nullptr);
  EXPECT_EQ(screen->GetFirstChild(), kept);
  EXPECT_EQ(kept->GetNext(), nullptr);
  screen->AddChild(view);
  // Released through the base class on purpose: a holder that knows only the surface must still
  // get the view out of the group. The pointer is dead after this.
  EXPECT_EQ(static_cast<DxDraw::DxSurface*>(view)->Release(), 0);
  EXPECT_EQ(kept->GetNext(), nullptr);
  EXPECT_EQ(DxDraw::g_LiveSurfaceCount, before + 1);
  EXPECT_EQ(kept->Destroy(), 0);
  EXPECT_EQ(DxDraw::g_LiveSurfaceCount, before);
}

TEST_F(SpriteTest, ASpriteDrawsItsFrameInsideTheClip) {
  SurfaceRef picture(MakeSurface(32, 4, 4, [](int x, int y) { return static_cast<std::uint32_t>(y * 4 + x + 1); }));
  SurfaceRef target(MakeSurface(32, 10, 10));
  SpriteFrame frame{2, 2, 0, 0, RECT{1, 1, 3, 3}, 0};
  DxSprite sprite(picture.get(), &frame, 0);
  // The sprite is in no tree, so its place on the target is given directly instead of by a pass.
  sprite.newRect = RECT{5, 5, 7, 7};
  DrawContext context{nullptr, target.get(), nullptr, RECT{0, 0, 6, 10}};
  sprite.Draw(&context);
  // The frame starts at picture pixel (1, 1), whose value is 1 * 4 + 1 + 1 = 6. The clip ends
  // before column 6, so that column stays 0.
  EXPECT_EQ(support::Pixel32(*target, 5, 5), 6u);
  EXPECT_EQ(support::Pixel32(*target, 5, 6), 10u);
  EXPECT_EQ(support::Pixel32(*target, 6, 5), 0u);
  EXPECT_EQ(sprite.params.level, 32);
  EXPECT_EQ(sprite.changeBits, static_cast<std::uint32_t>(CHANGE_MOVED));
}

}  // namespace

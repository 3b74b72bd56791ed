/*
 * Checks which rectangles a screen copies out in each frame and which pixels they hold. Frame
 * calls the screen's Draw with a recording sink; the screen repaints what changed and sends its
 * copies there. Presented returns the rectangles and empties the sink, so pixels have to be read
 * before it is called. DirtyRectList is tested on its own first, and the cursor tests build
 * screens without the fixture.
 */
#include "dxdraw/screen_surface.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/present.h"
#include "screen_fixture.h"
#include "support/surface_builder.h"

namespace {

using DxDraw::DxSprite;
using platform::PresentRect;
using support::MakeSurface;
using support::SurfaceRef;

TEST(DirtyRectListTest, ModeZeroKeepsTheUnion) {
  DirtyRectList list(500);
  EXPECT_EQ(list.Add(RECT{10, 10, 20, 20}), 1);
  // An empty rectangle is ignored; joined in, it would pull the union's corner to 0, 0.
  EXPECT_EQ(list.Add(RECT{0, 0, 0, 0}), 1);
  EXPECT_EQ(list.Add(RECT{790, 590, 800, 600}), 1);
  EXPECT_EQ(list.rects[0], (RECT{10, 10, 800, 600}));
}

TEST(DirtyRectListTest, OtherModesKeepRectanglesApart) {
  DirtyRectList list(3, 1);
  EXPECT_EQ(list.Add(RECT{0, 0, 10, 10}), 1);
  EXPECT_EQ(list.Add(RECT{2, 2, 5, 5}), 1);  // inside the first
  EXPECT_EQ(list.Add(RECT{20, 0, 30, 10}), 2);
  // The count rises to 3 because the emptied slot stays in the list and still takes up room.
  EXPECT_EQ(list.Add(RECT{-1, -1, 11, 11}), 3);  // holds the first, which is emptied
  EXPECT_TRUE(IsRectEmpty(list.rects[0]));
  // With the limit of 3 reached, the rectangle is not stored and the count stays.
  EXPECT_EQ(list.Add(RECT{50, 50, 60, 60}), 3);  // full
  list.Reset(0);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.mode, 0);
}

class ScreenTest : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    picture = MakeSurface(32, 10, 10, [](int, int) { return 0x00336699u; });
  }
  void TearDown() override {
    // Must come before the base TearDown, which compares the live surface count.
    picture->Release();
    ScreenFixture::TearDown();
  }

  // One frame step: the screen's frame operation through its Draw.
  void Frame() {
    DrawContext context{nullptr, nullptr, &sink, RECT{0, 0, 0, 0}};
    screen->Draw(&context);
  }
  std::vector<PresentRect> Presented() {
    std::vector<PresentRect> out;
    for (const auto& copy : sink.Copies()) out.push_back(copy.rect);
    sink.Clear();
    return out;
  }

  DxDraw::DxSurface* picture = nullptr;
  platform::RecordingPresentSink sink;
};

using Presents = std::vector<PresentRect>;

TEST_F(ScreenTest, AFrameWithNothingChangedCopiesNothing) {
  Frame();  // the screen's own first placement changed nothing drawable
  EXPECT_EQ(Presented(), Presents{});
  auto* sprite = new DxSprite(picture);
  sprite->SetPos(5, 6);
  screen->AddChild(sprite);
  Frame();
  ASSERT_EQ(sink.Copies().size(), 1u);
  EXPECT_EQ(sink.Copies()[0].rect, (PresentRect{5, 6, 15, 16}));
  EXPECT_EQ(sink.Copies()[0].pixels[0], 0x00336699u);
  // Called only to empty the sink, so the next check sees the second frame alone.
  Presented();
  Frame();
  EXPECT_EQ(Presented(), Presents{});
  sprite->Destroy();
}

TEST_F(ScreenTest, TwoSpritesAtOppositeCornersRepaintTheirUnion) {
  auto* a = new DxSprite(picture);
  auto* b = new DxSprite(picture);
  b->SetPos(790, 590);
  screen->AddChild(a);
  screen->AddChild(b);
  Frame();
  // Only two 10x10 corners changed, but the union of both spans the whole screen.
  EXPECT_EQ(Presented(), (Presents{{0, 0, 800, 600}}));
  a->Destroy();
  b->Destroy();
}

TEST_F(ScreenTest, SkipPeriodTwoPresentsFramesOneFourAndSeven) {
  auto* sprite = new DxSprite(picture);
  screen->AddChild(sprite);
  // Two frames are left out after each one presented.
  screen->skipPeriod = 2;
  std::vector<int> presented;
  std::vector<PresentRect> fourth;
  for (int frame = 1; frame <= 7; ++frame) {
    if (frame == 2) sprite->SetPos(100, 0);
    if (frame == 3) sprite->SetPos(200, 0);
    // Gives frame 7 something to copy; without a change it would present nothing and be missing
    // from the list.
    if (frame == 5) sprite->SetPos(300, 0);
    Frame();
    std::vector<PresentRect> copies = Presented();
    if (!copies.empty()) presented.push_back(frame);
    if (frame == 4) fourth = copies;
  }
  EXPECT_EQ(presented, (std::vector<int>{1, 4, 7}));
  // Frame 4 repaints, once, from the position of frame 1 to the position of frame 3.
  EXPECT_EQ(fourth, (Presents{{0, 0, 210, 10}}));
  sprite->Destroy();
}

TEST_F(ScreenTest, ARectanglePartlyOutsideIsClippedToTheScreen) {
  auto* sprite = new DxSprite(picture);
  sprite->SetPos(795, -4);
  screen->AddChild(sprite);
  Frame();
  // The sprite covers 795 to 805 and -4 to 6, of which only the part on the screen is copied.
  EXPECT_EQ(Presented(), (Presents{{795, 0, 800, 6}}));
  sprite->Destroy();
}

TEST_F(ScreenTest, WithoutCopyToWindowTheBackSurfaceIsStillDrawn) {
  auto* sprite = new DxSprite(picture);
  screen->AddChild(sprite);
  screen->Present(&sink, false, nullptr, false);
  EXPECT_EQ(Presented(), Presents{});
  EXPECT_EQ(support::Pixel32(*screen->backSurface, 9, 9), 0x00336699u);
  sprite->Destroy();
}

TEST_F(ScreenTest, ARepaintRequestIsCopiedAtOnceAndAgainAtTheNextPresentedFrame) {
  auto* sprite = new DxSprite(picture);
  screen->AddChild(sprite);
  Frame();
  Presented();
  RECT request{0, 0, 5, 5};
  // The message carries plain pointers to the rectangle and the sink, so both must live until the
  // call returns.
  screen->OnMessage(VM_PRESENT_NOW, reinterpret_cast<ViewParam>(&request), reinterpret_cast<ViewParam>(&sink));
  ASSERT_EQ(sink.Copies().size(), 1u);
  EXPECT_EQ(sink.Copies()[0].rect, (PresentRect{0, 0, 5, 5}));
  // Index 24 is the last pixel of the 5x5 copy.
  EXPECT_EQ(sink.Copies()[0].pixels[24], 0x00336699u);
  Presented();
  Frame();
  EXPECT_EQ(Presented(), (Presents{{0, 0, 5, 5}}));
  sprite->Destroy();
}

TEST_F(ScreenTest, RepaintClearsToTransparentBlackAndDrawsTransparentSpritesOverIt) {
  SurfaceRef half(MakeSurface(32, 2, 1, [](int x, int) { return x == 0 ? 0xFF123456u : 0x00FFFFFFu; }));
  auto* below = new DxSprite(picture);
  // Two pixels wide: the left one fully transparent, the right one opaque white.
  auto* above = new DxSprite(half.get(), nullptr, kBlitSourceTransparency);
  screen->AddChild(below);
  screen->AddChild(above);
  Frame();
  ASSERT_EQ(sink.Copies().size(), 1u);
  const auto& pixels = sink.Copies()[0].pixels;
  EXPECT_EQ(pixels[0], 0xFF336699u);  // the colour below; row mode 0 takes the source's T
  EXPECT_EQ(pixels[1], 0x00FFFFFFu);
  above->Destroy();
  below->Destroy();
  // Empties the sink, so that index 0 below is the copy made after both sprites have gone.
  Presented();
  Frame();
  ASSERT_EQ(sink.Copies().size(), 1u);
  // With no sprite left, the cleared background shows: black with full transparency.
  EXPECT_EQ(sink.Copies()[0].pixels[0], 0xFF000000u);
}

TEST_F(ScreenTest, SnapshotCopiesTheWholeScreen) {
  DxDraw::DxSurface* shot = screen->Snapshot();
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->Width(), 800);
  EXPECT_EQ(shot->Height(), 600);
  // The snapshot belongs to the caller; unreleased, it would upset the count in TearDown.
  shot->Release();
}

TEST(ScreenCursorTest, ACursorImageMakesACursorSprite) {
  int live = DxDraw::g_LiveSurfaceCount;
  SurfaceRef cursor(MakeSurface(32, 4, 4));
  {
    // The block destroys this screen before the next is made, because each constructor sets the
    // same global cursor flag.
    DxDraw::DxScreenSurface32 screen(cursor.get(), nullptr);
    EXPECT_EQ(g_NoSoftCursor, 0);
    ASSERT_NE(screen.cursorSprite, nullptr);
    EXPECT_EQ(screen.cursorSprite->params.flags, kBlitSourceTransparency);
  }
  DxDraw::DxScreenSurface32 plain;
  EXPECT_EQ(g_NoSoftCursor, 1);
  EXPECT_EQ(plain.cursorSprite, nullptr);
  // The one extra surface is the cursor picture, still held here; the screen still alive adds
  // none, as Create was not called on it.
  EXPECT_EQ(DxDraw::g_LiveSurfaceCount, live + 1);
}

}  // namespace

/*
 * Opens and closes message windows and records, step by step, the band of background shown, its
 * blend level and the screen areas repainted. Open and Close return an ACT that the caller runs
 * until its state is -1 and then frees; the waiting forms run the frames themselves. An effect
 * changes the background's frame, position or level while it runs and puts the full values back
 * when a close ends, so the next open starts from a whole window. The remaining tests check the
 * layout, the antialiased text and the repaint after destruction.
 */
#include "msgview/mess_window.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "foundation/act.h"
#include "msgview/msgview_fixture.h"
#include "support/surface_builder.h"

namespace {

using TextScript::DxMessWindow;

class MessWindowTest : public support::MsgViewFixture {
 protected:
  // The window is also given to the screen, so Present can draw it. The 4-pixel insets on each
  // side make the text view 8 smaller both ways.
  void Make(int width, int height, std::uint32_t effect, int antialiased = 0) {
    window = new DxMessWindow(width, height, 4, 4, 4, 4, antialiased);
    window->effect = effect;
    screen->AddChild(window);
  }
  void TearDown() override {
    // A test that destroys the window itself must null the pointer first, or it would be destroyed
    // twice.
    if (window) window->Destroy();
    MsgViewFixture::TearDown();
  }
  // Runs the ACT to its end, presenting after each step; per step: (band width, band height,
  // background level), and the frames that changed the picture.
  struct Step {
    int width, height, level;
    bool operator==(const Step&) const = default;
  };
  // The state is tested before the first run, so an ACT that has already ended gives no steps. It
  // is freed here and must not be used by the caller afterwards.
  std::vector<Step> Run(ACT* act, int* changedFrames = nullptr) {
    std::vector<Step> steps;
    int changed = 0;
    while (act->state != -1) {
      RunACT(act);
      steps.push_back({window->background->frame.width, window->background->frame.height,
                       window->background->params.level});
      // Clearing the sink before each draw makes its copies belong to this step alone.
      sink.Clear();
      Present();
      changed += !sink.Copies().empty();
    }
    FreeACT(act);
    if (changedFrames) *changedFrames = changed;
    return steps;
  }

  DxMessWindow* window = nullptr;
};

TEST_F(MessWindowTest, TheWindowHoldsABlendedBackgroundAndAnInsetView) {
  window = new DxMessWindow(100, 60, 10, 20, 5, 15, 1);
  EXPECT_EQ(window->background->params.flags, 2u);
  EXPECT_EQ(window->background->params.level, 128);
  EXPECT_EQ(support::Pixel32(*window->background, 50, 30), 0x00000000u);  // black, opaque
  // The insets come in the order left, right, top, bottom: 100 - 10 - 20 = 70 wide and 60 - 5 - 15
  // = 40 high, placed at (10, 5).
  EXPECT_EQ(window->textView->GetWidth(), 70);
  EXPECT_EQ(window->textView->GetHeight(), 40);
  EXPECT_EQ(window->textView->position[0], 10);
  EXPECT_EQ(window->textView->position[1], 5);
  EXPECT_TRUE(window->textView->GetStyle() & TEXT_ANTIALIAS);
  EXPECT_EQ(window->textView->params.flags, 0x10000u);
}

TEST_F(MessWindowTest, AHorizontalWipeGrowsFromTheCentreColumnToTheWholeFrame) {
  Make(101, 40, TextScript::MESSWIN_WIPE_H);
  window->Hide();
  std::vector<int> widths, xs;
  ACT* act = window->Open();
  while (act->state != -1) {
    RunACT(act);
    widths.push_back(window->background->frame.width);
    xs.push_back(static_cast<int>(window->background->position[0]));
    // The text stays hidden until the step that ends the effect, so it is not seen outside the
    // growing band.
    EXPECT_EQ(window->textView->IsShown(), act->state == -1);
  }
  FreeACT(act);
  // The band gains 8 columns on each side per step: 1, 17, up to 97, then is cut to the full 101.
  // Its left edge is (101 - width) / 2, which gives 50 for the first column.
  EXPECT_EQ(widths, (std::vector<int>{1, 17, 33, 49, 65, 81, 97, 101}));
  EXPECT_EQ(xs, (std::vector<int>{50, 42, 34, 26, 18, 10, 2, 0}));
  EXPECT_EQ(window->background->frame.source, (RECT{0, 0, 101, 40}));

  act = window->Close();
  while (act->state != -1) RunACT(act);
  FreeACT(act);
  EXPECT_FALSE(window->IsShown());
  // Closing hides the window yet leaves the whole frame in place for the next open.
  EXPECT_EQ(window->background->frame.source, (RECT{0, 0, 101, 40}));
  EXPECT_EQ(window->background->position[0], 0);
}

TEST_F(MessWindowTest, AVerticalWipeOfAnEvenHeightStartsTwoRowsHigh) {
  Make(30, 100, TextScript::MESSWIN_WIPE_V);
  window->Hide();
  std::vector<int> heights;
  ACT* act = window->Open();
  while (act->state != -1) {
    RunACT(act);
    heights.push_back(window->background->frame.height);
  }
  FreeACT(act);
  // An even height has no single centre row, so the band starts with 2 rows and grows by 16: 2 + 6
  // * 16 = 98, then 100.
  EXPECT_EQ(heights, (std::vector<int>{2, 18, 34, 50, 66, 82, 98, 100}));

  heights.clear();
  act = window->Close();
  while (act->state != -1) {
    RunACT(act);
    heights.push_back(window->background->frame.height);
  }
  FreeACT(act);
  // The last step shows the 2-row band at the centre, then hides the window and restores the frame.
  EXPECT_EQ(heights, (std::vector<int>{100, 84, 68, 52, 36, 20, 4, 100}));
  EXPECT_FALSE(window->IsShown());
  EXPECT_EQ(window->background->frame.height, 100);
}

TEST_F(MessWindowTest, TheFadeTakesSixtyFiveFramesAndCloseThenOpenRestoresTheLevel) {
  Make(200, 80, TextScript::MESSWIN_FADE);
  // The first full paint is done here, apart from the frames counted below.
  Present();
  int changed = 0;
  std::vector<Step> closing = Run(window->Close(), &changed);
  // Levels from 128 down to 0 in steps of 2 are 65 values.
  EXPECT_EQ(closing.size(), 65u);
  EXPECT_EQ(closing.front().level, 128);
  EXPECT_EQ(closing[1].level, 126);
  EXPECT_FALSE(window->IsShown());
  // The level is back at 128 after the window is hidden, so the recorded steps do not end on 0.
  EXPECT_EQ(window->background->params.level, 128);
  // Only the window itself is hidden; the text view keeps its own shown state.
  EXPECT_TRUE(window->textView->IsShown());

  std::vector<Step> opening = Run(window->Open(), &changed);
  EXPECT_EQ(opening.size(), 65u);
  EXPECT_EQ(changed, 65);  // each step repaints the window
  EXPECT_EQ(opening.front().level, 0);
  EXPECT_EQ(opening.back().level, 128);
  EXPECT_TRUE(window->IsShown());
  EXPECT_TRUE(window->textView->IsShown());
}

TEST_F(MessWindowTest, OpeningAnOpenWindowAndClosingAClosedOneEndAtOnce) {
  Make(50, 50, TextScript::MESSWIN_FADE);
  ACT* act = window->Open();
  EXPECT_EQ(act->state, -1);
  FreeACT(act);
  window->Hide();
  act = window->Close();
  EXPECT_EQ(act->state, -1);
  FreeACT(act);

  // With no effect to run, the ACT has ended on return, but the window and its text view have
  // still been shown.
  window->effect = TextScript::MESSWIN_AT_ONCE;
  window->textView->Hide();
  act = window->Open();
  EXPECT_EQ(act->state, -1);
  FreeACT(act);
  EXPECT_TRUE(window->IsShown());
  EXPECT_TRUE(window->textView->IsShown());
  EXPECT_EQ(window->background->params.level, 128);
}

TEST_F(MessWindowTest, OpenAndWaitStepsFramesUntilTheEffectEnds) {
  Make(20, 20, TextScript::MESSWIN_FADE);
  window->Hide();
  int before = feed->steps();
  window->OpenAndWait();
  // The 65 levels of the fade have 64 frame steps between them.
  EXPECT_EQ(feed->steps() - before, 64);
  EXPECT_TRUE(window->textView->IsShown());
  window->CloseAndWait();
  EXPECT_FALSE(window->IsShown());
}

TEST_F(MessWindowTest, DestroyingTheWindowRepaintsWhatItCovered) {
  Make(100, 50, TextScript::MESSWIN_AT_ONCE);
  window->SetPos(10, 20);
  Present();
  sink.Clear();
  window->Destroy();
  window = nullptr;
  Present();
  ASSERT_FALSE(sink.Copies().empty());
  // The repainted area is the window's old rectangle, position (10, 20) plus size 100 by 50.
  EXPECT_EQ(sink.Copies()[0].rect, (platform::PresentRect{10, 20, 110, 70}));
}

TEST_F(MessWindowTest, AJapaneseLineLeavesGreyLevelsInsideTheTextViewOnly) {
  Make(400, 100, TextScript::MESSWIN_AT_ONCE, 1);
  window->SetPos(0, 400);
  window->textView->SetFont(32, 3, nullptr);
  window->textView->Print(0, 0xFFFFFF, 0, "日本語の文章です。", nullptr, 0);
  Present();
  std::set<std::uint32_t> inside, outside;
  for (int y = 400; y < 500; ++y)
    for (int x = 0; x < 400; ++x) {
      std::uint32_t p = support::Pixel32(*screen->backSurface, x, y) & 0xFFFFFF;
      bool inView = x >= 4 && x < 396 && y >= 404 && y < 496;
      (inView ? inside : outside).insert(p);
    }
  // More than two values means there are shades between black and white, which only antialiased
  // glyph edges give here.
  EXPECT_GT(inside.size(), 2u);
  EXPECT_EQ(outside, (std::set<std::uint32_t>{0}));
}

}  // namespace

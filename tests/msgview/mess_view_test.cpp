/*
 * Types text into a 400 by 100 message view and checks where the cursor stops, how many frame
 * steps the typing took, and which colour, style and font it leaves behind. Frame steps move a
 * manual clock, so delays are counted without real time passing. Held keys, a click fed at a
 * chosen step or the global skip flag cut the waits short. That flag outlives the view, so the
 * fixture puts it back to 0 around each test.
 */
#include "msgview/mess_view2.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "app/input_state.h"
#include "dxdraw/text_font.h"
#include "msgview/msgview_fixture.h"
#include "support/surface_builder.h"
#include "textscript/run_state.h"

namespace {

using TextScript::DxMessView2;

class MessViewTest : public support::MsgViewFixture {
 protected:
  void SetUp() override {
    MsgViewFixture::SetUp();
    view = new DxMessView2(400, 100);
    screen->AddChild(view);
    g_SkipFlag = 0;
  }
  void TearDown() override {
    // The view goes before the base class destroys the screen it was added to.
    view->Destroy();
    g_SkipFlag = 0;
    MsgViewFixture::TearDown();
  }
  // Typed at delay ms; the steps and milliseconds it took.
  std::pair<int, std::uint32_t> Type(const char* text, std::uint32_t delay) {
    // Both counters run on from earlier typing, so only the differences belong to this text.
    int steps = feed->steps();
    std::uint32_t start = clock.Now();
    view->Print(0, 0xFFFFFF, delay, text, nullptr, 0);
    return {feed->steps() - steps, clock.Now() - start};
  }
  void HoldKey(std::uint8_t code) {
    platform::SetKeyDown(code, true);
    // A frame is run after the key changes, so that the key already counts as held when typing
    // starts.
    RunFrame();
  }

  DxMessView2* view = nullptr;
};

TEST_F(MessViewTest, EachCharacterWaitsItsDelayWhileFramesRun) {
  auto [steps, ms] = Type("あいう", 40);
  EXPECT_GE(ms, 120u);
  EXPECT_GE(steps, 3);
  EXPECT_EQ(view->cursor.x, 3 * 16);
}

TEST_F(MessViewTest, NothingWaitsWithCtrlHeldTheSkipFlagOrWaitingOff) {
  HoldKey(platform::dik::kLeftControl);
  EXPECT_EQ(Type("あいう", 40).first, 0);
  platform::SetKeyDown(platform::dik::kLeftControl, false);
  RunFrame();

  g_SkipFlag = 1;
  EXPECT_EQ(Type("あいう", 40).first, 0);
  g_SkipFlag = 0;

  std::vector<DrawItem> items;
  // A leading wait item of value 0 turns waiting off for the text after it, even though DrawItems
  // is given a delay of 40.
  items.emplace_back(DRAWITEM_WAIT, 0);
  TextToDrawItems(0, items, "あいう");
  int before = feed->steps();
  view->DrawItems(0, 0xFFFFFF, 40, items.data(), nullptr, 0);
  EXPECT_EQ(feed->steps(), before);
  EXPECT_EQ(view->wait, 0u);
}

TEST_F(MessViewTest, AClickMidPageTypesTheRestAtOnce) {
  feed->Click(6);
  auto [steps, ms] = Type("あいうえおかきくけこ", 40);
  // At 10 ms a step a character waits four steps, so the click lands in the second wait. Ten full
  // waits would take about 40 steps.
  EXPECT_EQ(steps, 6);
  EXPECT_EQ(view->cursor.x, 10 * 16);
}

TEST_F(MessViewTest, AHeldShiftTypesOneCharacterPerFrame) {
  HoldKey(platform::dik::kLeftShift);
  EXPECT_EQ(Type("あいう", 40).first, 3);
}

TEST_F(MessViewTest, PrintTakesRgbAndItemsTakeColorrefs) {
  view->Print(0, 0xFF8000, 0, "a", nullptr, 0);
  // Print swaps red and blue, so 0xFF8000 becomes 0x0080FF; the colour item below is stored as
  // given.
  EXPECT_EQ(view->GetTextColor(), 0x0080FFu);
  std::vector<DrawItem> items;
  items.emplace_back(DRAWITEM_COLOUR, 0x123456);
  // A default item ends the list, since DrawItemList gets no count.
  items.emplace_back();
  view->DrawItemList(0, items.data());
  EXPECT_EQ(view->GetTextColor(), 0x123456u);
}

TEST_F(MessViewTest, StyleItemsSetAndClearTheirBits) {
  std::vector<DrawItem> items;
  items.emplace_back(DRAWITEM_BOLD, 0);
  items.emplace_back(DRAWITEM_OUTLINE, 1);
  items.emplace_back(DRAWITEM_SHADOW, 0);
  items.emplace_back(DRAWITEM_DELAY, 7);
  items.emplace_back();
  view->DrawItemList(0, items.data());
  EXPECT_EQ(view->GetStyle(), static_cast<std::uint32_t>(TEXT_OUTLINE));
  EXPECT_EQ(view->delay, 7u);
}

TEST_F(MessViewTest, SetFontSizesCellsAndLines) {
  view->SetFont(24, 4, nullptr);
  SIZE metrics;
  view->GetFontMetrics(&metrics);
  EXPECT_EQ(metrics.cx, 24);
  // The line height is the font size plus the spacing, 24 + 4, and the newline below moves down by
  // the same 28.
  EXPECT_EQ(metrics.cy, 28);
  EXPECT_STREQ(g_MessFontTemplate.faceName, "ＭＳ ゴシック");
  EXPECT_EQ(g_MessFontTemplate.height, 24);
  ASSERT_NE(view->cursor.textFont, nullptr);
  view->Print(0, 0xFFFFFF, 0, "\n", nullptr, 0);
  EXPECT_EQ(view->cursor.y, 28);
}

TEST_F(MessViewTest, AThrowingCallbackLeavesTheViewReadyForTheNextText) {
  view->SetFont(24, 0, nullptr);
  view->SetStyle(view->GetStyle() | TEXT_ANTIALIAS);
  auto abandon = [](std::uintptr_t) { throw ScriptException{3}; };
  EXPECT_THROW(view->Print(0, 0xFFFFFF, 40, "あい", abandon, 0), ScriptException);
  EXPECT_EQ(view->cursor.drawState, nullptr);
  EXPECT_EQ(view->cursor.x, 24);  // the first character was drawn
  view->Print(0, 0xFFFFFF, 0, "い", nullptr, 0);
  EXPECT_EQ(view->cursor.x, 48);
}

TEST_F(MessViewTest, AMenuRequestDuringAWaitLeavesTheViewReadyForTheNextText) {
  view->SetFont(24, 0, nullptr);
  view->SetStyle(view->GetStyle() | TEXT_ANTIALIAS);
  auto requestMenu = [](std::uintptr_t) { g_MenuRequest = 1; };
  EXPECT_THROW(view->Print(0, 0xFFFFFF, 40, "あい", requestMenu, 0), ScriptException);
  EXPECT_EQ(view->cursor.drawState, nullptr);
  // The wait turns the request into the exception and clears it, so the next Print is not
  // abandoned too.
  EXPECT_EQ(g_MenuRequest, 0);
  view->Print(0, 0xFFFFFF, 0, "い", nullptr, 0);
  EXPECT_EQ(view->cursor.x, 48);
}

TEST_F(MessViewTest, ClearMakesTheWholeViewTransparent) {
  view->Print(0, 0xFFFFFF, 0, "あいう", nullptr, 0);
  view->Clear(0);
  // Steps of 7 and 13 sample the view sparsely; a top byte of 0xFF marks a transparent pixel.
  for (int y = 0; y < 100; y += 7)
    for (int x = 0; x < 400; x += 13) ASSERT_EQ(support::Pixel32(*view, x, y), 0xFF000000u);
}

}  // namespace

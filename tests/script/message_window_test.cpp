/*
 * Checks the message window's layout and tint, and the yes/no box, against a scripted input feed.
 * The system picture holds each pixel's own coordinates, so a copied area can be traced to its
 * source by reading one pixel. ShowYesNoBox returns only once the box is over, so each test queues
 * its pointer and key steps on the feed first and then checks the answer, the step count and the
 * children left on the screen. The globals for the window, the picture and the dirty bits are
 * shared with the code under test and are reset around each test.
 */
#include "script/message_window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../msgview/msgview_fixture.h"
#include "app/settings.h"
#include "app/shell_state.h"
#include "script/game_state.h"
#include "support/surface_builder.h"
#include "textscript/run_state.h"

namespace {

// A system picture whose every pixel tells its place, with a transparency byte of 0x40.
std::uint32_t SystemPixel(int x, int y) { return 0x40000000u | static_cast<std::uint32_t>(y) << 12 | x; }

class MessageWindowTest : public support::MsgViewFixture {
 protected:
  void SetUp() override {
    MsgViewFixture::SetUp();
    system = support::MakeSurface(32, 800, 600, SystemPixel);
    g_SystemImage = system;
    g_SettingsDirty = 0;
  }
  void TearDown() override {
    // The window goes before the picture is released, because its button sprites point at that
    // surface.
    if (g_MessageWindow) g_MessageWindow->Destroy();
    g_MessageWindow = nullptr;
    g_SystemImage = nullptr;
    system->Release();
    g_SettingsDirty = 0;
    MsgViewFixture::TearDown();
  }
  void MakeGameWindow() {
    g_MessageWindow = new MessageWindow(800, 200, 24, 40, 44, 16);
    g_MessageWindow->SetPos(0, 400);
    screen->AddChild(g_MessageWindow);
  }

  DxDraw::DxSurface* system = nullptr;
};

TEST_F(MessageWindowTest, TheGameWindowHasItsTextViewAndFiveDimButtons) {
  MakeGameWindow();
  MessageWindow& w = *g_MessageWindow;
  // 736 = 800 − 24 − 40 and 140 = 200 − 44 − 16: the last four constructor arguments are the left,
  // right, top and bottom margins.
  EXPECT_EQ(w.textView->GetWidth(), 736);
  EXPECT_EQ(w.textView->GetHeight(), 140);
  EXPECT_EQ(w.textView->position[0], 24);
  EXPECT_EQ(w.textView->position[1], 44);
  EXPECT_FALSE(w.textView->GetStyle() & TEXT_ANTIALIAS);
  // These are screen coordinates, so the window's top of 400 is included (440 = 400 + 40), while
  // each sprite's position below is relative to the window.
  const RECT screenRects[] = {{752, 440, 800, 464}, {752, 464, 800, 488}, {752, 488, 800, 512},
                              {752, 512, 800, 536}, {752, 536, 800, 560}};
  for (int i = 0; i < MessageWindow::kButtonCount; ++i) {
    SCOPED_TRACE(i);
    DxDraw::DxSprite& b = *w.buttons[i];
    EXPECT_EQ(w.buttonRects[i], screenRects[i]);
    EXPECT_EQ(b.frame.source, (RECT{752, 288 + 24 * i, 800, 312 + 24 * i}));
    EXPECT_EQ(b.position[0], 752);
    EXPECT_EQ(b.position[1], 40 + 24 * i);
    EXPECT_EQ(b.params.flags, 0x10002u);
    EXPECT_EQ(b.params.level, 128);
    EXPECT_EQ(b.image, system);
  }
}

TEST_F(MessageWindowTest, TheTintAndsTheSystemBandAndBlendsAtTheAlpha) {
  SetMessageWindowColor(g_GameSettings);  // no window yet: nothing happens
  MakeGameWindow();
  GameSettings settings = g_GameSettings;
  // The first three bytes are the red, green and blue masks, and the fourth is the blend level.
  const std::uint8_t colour[4] = {0x80, 0xFF, 0x0F, 77};
  std::memcpy(settings.BaseColor, colour, 4);
  SetMessageWindowColor(settings);
  DxDraw::DxSurfaceSprite32& bg = *g_MessageWindow->background;
  for (auto [x, y] : {std::pair{0, 0}, std::pair{123, 45}, std::pair{799, 199}}) {
    SCOPED_TRACE(x);
    // The background is cut from the system picture 40 rows down. For (123, 45) the source is
    // 0x4005507B, and the mask leaves 0x4000500B.
    EXPECT_EQ(support::Pixel32(bg, x, y), SystemPixel(x, y + 40) & 0xFF80FF0F);
  }
  EXPECT_EQ(bg.params.flags, 0x10002u);
  EXPECT_EQ(bg.params.level, 77);

  // Level 0 makes only the background vanish; the buttons and the text keep their own state.
  settings.BaseColor[3] = 0;
  SetMessageWindowColor(settings);
  EXPECT_EQ(bg.params.level, 0);
  EXPECT_EQ(g_MessageWindow->buttons[0]->params.level, 128);
  EXPECT_TRUE(g_MessageWindow->textView->IsShown());
}

class YesNoBoxTest : public MessageWindowTest {};

TEST_F(YesNoBoxTest, OnlyALeftClickOnAnAnswerEndsTheBox) {
  struct Case {
    const char* name;
    POINT point;
    int answer;  // -1: the click there does not end the box
  };
  // The right and bottom edges are exclusive: "yes" covers x 304 to 367 and "no" x 400 to 495,
  // both y 190 to 229.
  const Case cases[] = {
      {"yes, top-left", {304, 190}, 1},      {"yes, bottom-right", {367, 229}, 1},
      {"left of yes", {303, 200}, -1},       {"between the answers", {368, 200}, -1},
      {"no, top-left", {400, 190}, 0},       {"no, bottom-right", {495, 229}, 0},
      {"right of no", {496, 229}, -1},       {"below no", {420, 230}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row needs a fresh feed and screen; the framework's own TearDown closes the last SetUp.
    TearDown();
    SetUp();
    feed->Pointer(2, c.point.x, c.point.y).Click(3);
    // A miss leaves the box open, so a second click on "yes" has to end it; 6 steps instead of 3
    // prove that the first click did not count.
    if (c.answer == -1) feed->Pointer(5, 320, 200).Click(6);
    int answer = ShowYesNoBox("続けますか？");
    EXPECT_EQ(answer, c.answer == -1 ? 1 : c.answer);
    EXPECT_EQ(feed->steps(), c.answer == -1 ? 6 : 3);
    EXPECT_EQ(screen->GetFirstChild(), nullptr);
  }
}

TEST_F(YesNoBoxTest, EscapeEnterAndTheRightButtonDoNotAnswer) {
  // The pointer rests on "no" throughout, so the answer alone proves little: the count of 8 steps
  // shows that nothing before the left click ended the box.
  feed->Pointer(1, 420, 200).TapKey(2, platform::dik::kEscape).TapKey(4, platform::dik::kReturn).Click(6, 1);
  feed->Click(8);
  EXPECT_EQ(ShowYesNoBox("はい"), 0);
  EXPECT_EQ(feed->steps(), 8);
}

TEST_F(YesNoBoxTest, AMenuRequestRemovesTheBoxAndPassesOn) {
  g_MenuRequest = 1;
  EXPECT_THROW(ShowYesNoBox("続けますか？"), ScriptException);
  EXPECT_EQ(screen->GetFirstChild(), nullptr);
}

TEST_F(YesNoBoxTest, AFontChangeIsServedAndPassedOnToTheMessageWindow) {
  g_SettingsDirty = kDirtyFont;
  feed->Pointer(2, 320, 200).Click(3);
  EXPECT_EQ(ShowYesNoBox("続けますか？"), 1);
  EXPECT_EQ(g_SettingsDirty, kDirtyFont);
}

// The leftmost column of the box's text view that holds text, seen once the box is up.
int g_LeftmostInk = -1;

int InspectBox(ACT*, int message, std::intptr_t, std::intptr_t) {
  if (message != ACTMSG_RUN || g_LeftmostInk != -1 || !g_Screen) return 0;
  // Columns are scanned from the left, so the first hit is the leftmost ink. The break leaves only
  // the row loop; the column loop stops through its own test of g_LeftmostInk.
  for (ssView* v = g_Screen->GetFirstChild(); v; v = v->GetNext())
    if (auto* view = dynamic_cast<TextScript::DxMessView2*>(v))
      for (int x = 0; x < view->GetWidth() && g_LeftmostInk == -1; ++x)
        for (int y = 0; y < 32; ++y)
          if ((support::Pixel32(*view, x, y) >> 24) != 0xFF) {
            g_LeftmostInk = x;
            break;
          }
  return 0;
}

TEST_F(YesNoBoxTest, TheQuestionIsCentredAndALongOneStaysOnTheView) {
  struct Case {
    std::string question;
    int from, to;  // where the first ink may be
  };
  const Case cases[] = {
      {"ab", 344, 352},                     // (45 − 2) × 16 / 2 = 344
      {std::string(60, 'a'), 0, 8},         // wider than the view: at its left edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.question);
    TearDown();
    SetUp();
    g_LeftmostInk = -1;
    // The box exists only while ShowYesNoBox runs, so it has to be inspected from a callback
    // attached beforehand.
    ACT* inspect = MakeACT(InspectBox, 0);
    AttachACT(14, inspect);
    feed->Pointer(2, 320, 200).Click(3);
    ShowYesNoBox(c.question.c_str());
    EXPECT_GE(g_LeftmostInk, c.from);
    EXPECT_LT(g_LeftmostInk, c.to);
  }
}

}  // namespace

// The backlog: the list the message command keeps, the view's lines, faces and scroll box, and
// the view itself on the headless harness.
#include "script/backlog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/input_state.h"
#include "app/settings.h"
#include "app/shell_state.h"
#include "dxdraw/screen_surface.h"
#include "dxdraw/sprite.h"
#include "platform/input.h"
#include "script/game_state.h"
#include "script/sound_helpers.h"
#include "sound/sound.h"
#include "support/game_harness.h"

namespace {

// The cut fills a list of views; copying them into strings lets a case compare the result directly
// with its expected list.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string_view> views;
  CutBacklogLines(text, views);
  return {views.begin(), views.end()};
}

TEST(BacklogListTest, KeepsTheLastSixtyWithUpperCasedVoices) {
  g_Backlog.clear();
  // 61 entries are one more than the list holds, so "1" drops out and "2" becomes the front. The
  // voice "00" comes back as an empty name, and "v0a" as "V0A".
  for (int i = 1; i <= 61; ++i) AppendBacklog(std::to_string(i), i == 61 ? "v0a" : "00");
  ASSERT_EQ(g_Backlog.size(), 60u);
  EXPECT_EQ(g_Backlog.front().text, "2");
  EXPECT_EQ(g_Backlog.front().voice, "");
  EXPECT_EQ(g_Backlog.back().voice, "V0A");
  g_Backlog.clear();
}

TEST(BacklogListTest, LinesEndAtLineFeedsAndAfterFortySixBytes) {
  const std::string a46(46, 'a');
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  };
  // A line feed at the very end adds no empty line, but one straight after 46 bytes does: the
  // width has already ended that line, so the line feed ends an empty one. A double-byte character
  // is not split: after 45 bytes it would reach 47, so it moves whole to the next line. 23 such
  // characters fill 46 bytes exactly.
  const Case cases[] = {
      {"short", "abc", {"abc"}},
      {"line feeds", "ab\ncd\n", {"ab", "cd"}},
      {"an empty line inside", "ab\n\ncd", {"ab", "", "cd"}},
      {"47 bytes", a46 + "b", {a46, "b"}},
      {"exactly 46", a46, {a46}},
      {"46 and a line feed", a46 + "\nb", {a46, "", "b"}},
      {"a double-byte character at the cut", std::string(45, 'a') + "あい", {std::string(45, 'a'), "あい"}},
      {"double-byte characters filling the line", "ああああああああああああああああああああああああ",
       {"あああああああああああああああああああああああ", "あ"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Lines(c.text), c.lines);
  }
}

TEST(BacklogListTest, LayoutPutsFacesAtTheirFirstLineAndTheNewestLinesAtTheBottom) {
  g_Backlog.clear();
  AppendBacklog("one\ntwo", "A01");
  AppendBacklog("three", "");
  AppendBacklog("four", "B02");
  BacklogLayout layout = LayoutBacklog();
  EXPECT_EQ(layout.LineCount(), 7);  // each entry ends with an empty line
  ASSERT_EQ(layout.faces.size(), 2u);
  EXPECT_EQ(layout.faces[0].top, 0);
  EXPECT_EQ(*layout.faces[0].voice, "A01");
  EXPECT_EQ(layout.faces[1].top, 24 * 5);
  EXPECT_FALSE(layout.HasScrollBox());
  EXPECT_EQ(layout.InitialTop(), 0);
  g_Backlog.clear();
}

TEST(BacklogListTest, TheScrollBoxFollowsTheTopLine) {
  g_Backlog.clear();
  for (int i = 0; i < 25; ++i) AppendBacklog("x", "");  // 50 lines
  BacklogLayout layout = LayoutBacklog();
  ASSERT_TRUE(layout.HasScrollBox());
  // 25 lines fit the view, so the last possible top line is 50 - 25, and the view opens there, on
  // the newest text.
  EXPECT_EQ(layout.InitialTop(), 25);
  EXPECT_EQ(layout.ScrollBoxY(0), 36);
  EXPECT_EQ(layout.ScrollBoxY(25), 532);
  EXPECT_EQ(layout.ScrollBoxY(12), 274);  // trunc(12 / 25 × 496 + 36)
  EXPECT_EQ(layout.TopForScrollBoxY(36), 0);
  EXPECT_EQ(layout.TopForScrollBoxY(532), 25);
  // (284 - 36) / 496 × 25 is 12.5, cut down to 12. A y past the end of the track, such as 900
  // below, is held at the last top line.
  EXPECT_EQ(layout.TopForScrollBoxY(284), 12);
  EXPECT_EQ(layout.TopForScrollBoxY(900), 25);
  g_Backlog.clear();
}

class BacklogViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game_.WritePicture("title/backlogface.png", 96, 48, 0x00FF00);
    game_.WriteConfig("<backlog><face chr=\"a\" number=\"1\"/><face chr=\"B\" number=\"0\"/></backlog>");
    game_.WriteSound("voice/A001.ogg", 500);
  }

  // The scroll box's y, or -1 without one.
  static int ScrollBoxY() {
    // The box has no name to look up, so it is known by the corner of the picture it is cut from,
    // left 32 and top 240. The cast passes over children that are not sprites.
    for (ssView* child = g_Screen->GetFirstChild(); child; child = child->GetNext()) {
      auto* sprite = dynamic_cast<DxDraw::DxSprite*>(child);
      if (sprite && sprite->frame.source.left == 32 && sprite->frame.source.top == 240)
        return static_cast<int>(sprite->position[1]);
    }
    return -1;
  }

  support::GameHarness game_;
};

TEST_F(BacklogViewTest, AClickOnAFaceReplaysItsVoiceOnTheVoiceChannel) {
  AppendBacklog("「あ」", "a001");
  std::string playing;
  // BackLog() does not return until the view is left, so what happens inside it has to be noted
  // from the step callback. Step 4 lies between the click in step 3 and Escape in step 6.
  game_.EveryStep([&](int step) {
    if (step == 4) playing = IsStreamPlaying(GetStreamId(3)) ? g_SoundChannels[3].name : "none";
  });
  game_.Input().Pointer(2, 40, 10).Click(3).TapKey(6, platform::dik::kEscape);
  BackLog();
  EXPECT_EQ(playing, "A001");
  EXPECT_FALSE(IsStreamPlaying(GetStreamId(3)));  // stopped on leaving
  EXPECT_EQ(g_Screen->GetFirstChild(), nullptr);
}

TEST_F(BacklogViewTest, AFaceClickWhileSkippingPlaysNothing) {
  AppendBacklog("「あ」", "A001");
  g_SkipMode = 1;
  bool played = false;
  // Gathers over the whole run, so that even a voice heard for a single step fails the test.
  game_.EveryStep([&](int) { played |= IsStreamPlaying(GetStreamId(3)); });
  game_.Input().Pointer(2, 40, 10).Click(3).Click(6, 1);
  BackLog();
  EXPECT_FALSE(played);
}

TEST_F(BacklogViewTest, TheWheelAndTheDragMoveTheTopLine) {
  for (int i = 0; i < 25; ++i) AppendBacklog("x", "");  // 50 lines, top 25 of at most 25
  // One entry is added per step, so an index below reads as the step whose input has just been
  // handled.
  std::vector<int> boxAt;
  game_.EveryStep([&](int) { boxAt.push_back(ScrollBoxY()); });
  // The box is gripped 10 pixels below its top edge, and the drag ends 10 pixels below the track's
  // start, so the box itself lands on 36. The button has to be up again before the wheel turns in
  // step 11.
  game_.Input()
      .Wheel(3, 1)                 // one line up: top 24
      .Pointer(5, 700, 532 + 10)   // on the box
      .Button(6, 0, true)
      .Pointer(7, 700, 36 + 10)    // dragged to the top
      .Button(9, 0, false)
      .Wheel(11, -1)               // one line down: top 1
      .TapKey(13, platform::dik::kEscape);
  BackLog();
  ASSERT_GE(boxAt.size(), 12u);
  EXPECT_EQ(boxAt[0], 532);
  EXPECT_EQ(boxAt[3], 24 * 496 / 25 + 36);
  EXPECT_EQ(boxAt[8], 36);
  EXPECT_EQ(boxAt[11], static_cast<int>(1.0 / 25 * 496 + 36));
}

TEST_F(BacklogViewTest, TwentyFiveLinesOrFewerHaveNoScrollBox) {
  for (int i = 0; i < 12; ++i) AppendBacklog("x", "");  // 24 lines
  // Starts at 0, a value the check rejects, so the test passes only if the callback has run and
  // found no box.
  int box = 0;
  game_.EveryStep([&](int) { box = ScrollBoxY(); });
  game_.Input().Wheel(2, 1).TapKey(3, platform::dik::kEscape);
  BackLog();
  EXPECT_EQ(box, -1);
}

}  // namespace

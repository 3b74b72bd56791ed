// A scenario run through the game's group on the headless harness: what each command leaves in
// the scene state records, their restore on the next run, the backlog with its voices, the end
// commands, requests leaving the run, and the scene torn down.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/settings.h"
#include "app/shell_state.h"
#include "dxdraw/screen_surface.h"
#include "foundation/act.h"
#include "foundation/exception.h"
#include "script/game_state.h"
#include "script/script_group_app.h"
#include "script/sound_helpers.h"
#include "sound/sound.h"
#include "support/game_harness.h"
#include "textscript/run_state.h"

namespace {

// A row written as {0} leaves the name null by aggregate initialisation, so ExpectRecord compares
// the state alone and whatever name remains in a cleared record does not matter.
struct RecordValue {
  int state;
  const char* name;  // null: not compared
};

void ExpectRecord(const StateRecord& record, RecordValue expected, const char* which) {
  SCOPED_TRACE(which);
  EXPECT_EQ(record.state, expected.state);
  if (expected.name) {
    EXPECT_STREQ(record.name, expected.name);
  }
}

// A channel is not a stream: its current stream id has to be looked up at each call. The tests use
// channel 0 for music, 1 and 2 for effects and 3 for the voice.
bool StreamPlays(int channel) { return IsStreamPlaying(GetStreamId(channel)); }

class GameRunTest : public ::testing::Test {
 protected:
  // Each picture has one flat colour, so a single pixel tells which one is on show. The green one
  // is what appears for both A010000 and B010000. Changing a colour here breaks the pixel values
  // expected below.
  void SetUp() override {
    game_.WritePicture("BG00000.png", 8, 8, 0x0000FF);
    game_.WritePicture("BG01000.png", 8, 8, 0xFF0000);
    game_.WritePicture("H010000.png", 8, 8, 0x00FF00);
    game_.WriteSound("bgm/BGM01.ogg", 500);
    game_.WriteSound("se/SE01.ogg", 200);
    game_.WriteSound("voice/V001.ogg", 200);
    game_.WriteSound("voice/V002.ogg", 200);
  }

  // Compiling replaces the harness's previous group. The state records are globals and carry over
  // from one call to the next, which the restore tests rely on and the table tests have to undo.
  int Play(const std::string& scenario) {
    game_.Compile(scenario);
    return game_.Run();
  }

  support::GameHarness game_;
};

TEST_F(GameRunTest, EachCommandLeavesItsRecord) {
  struct Case {
    const char* script;
    RecordValue grp, chl, bgm, s1, s2;
  };
  // For GRP the state is 0 for black, 1 for white, 2 for a picture and 3 when CHR set it. A later
  // GRP or CHR clears the CHL record, while a CHL after a CHR leaves both. For the effects, A
  // stores 1 (played once) and B stores 2 (looped), so S1B followed by S1A ends at 1.
  const Case cases[] = {
      {".GRP BG01000\n", {2, "BG01000"}, {0}, {0}, {0}, {0}},
      {".GRP BG01000\n.GRP black\n", {0}, {0}, {0}, {0}, {0}},
      {".GRP WHITE\n", {1}, {0}, {0}, {0}, {0}},
      {".CHL A010000\n.CHR A010000\n", {3, "A010000"}, {0}, {0}, {0}, {0}},
      {".CHR A010000\n.CHL B010000\n", {3, "A010000"}, {1, "B010000"}, {0}, {0}, {0}},
      {".CHL B010000\n.GRP BG01000\n", {2, "BG01000"}, {0}, {0}, {0}, {0}},
      {".WAV BGM01\n", {0}, {0}, {1, "BGM01"}, {0}, {0}},
      {".WAV BGM01\n.WAV 00\n", {0}, {0}, {0}, {0}, {0}},
      {".S1A SE01\n.S2B SE01\n", {0}, {0}, {0}, {1, "SE01"}, {2, "SE01"}},
      {".S1B SE01\n.S1A SE01\n.S2B SE01\n.S2M\n", {0}, {0}, {0}, {1, "SE01"}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // Without this a row would start from the records of the row before, and a command that failed
    // to clear one could go unnoticed or be blamed on the wrong row.
    for (StateRecord* record : {&g_GrpState, &g_ChlState, &g_BgmState, &g_S1State, &g_S2State}) *record = StateRecord{};
    EXPECT_EQ(Play(c.script), 0);
    ExpectRecord(g_GrpState, c.grp, "GRP");
    ExpectRecord(g_ChlState, c.chl, "CHL");
    ExpectRecord(g_BgmState, c.bgm, "BGM");
    ExpectRecord(g_S1State, c.s1, "S1");
    ExpectRecord(g_S2State, c.s2, "S2");
  }
}

TEST_F(GameRunTest, TheNextRunRestoresMusicLoopsAndThePicture) {
  // Filled by hand in place of an earlier run, so the scenario itself needs no picture or sound
  // command.
  g_GrpState = StateRecord{2, "BG01000"};
  g_BgmState = StateRecord{1, "BGM01"};
  g_S1State = StateRecord{1, "SE01"};
  g_S2State = StateRecord{2, "SE01"};
  std::vector<std::uint32_t> pixels;
  bool musicPlayed = false, firstEffectPlayed = false, loopPlayed = false;
  game_.EveryStep([&](int) {
    // Samples are taken only while the scene exists. Steps after the tear-down would otherwise put
    // a pixel from outside the scene at the back of the list, which is the one compared.
    if (!g_BackgroundSprite) return;
    pixels.push_back(game_.ScreenPixel(4, 4));
    // The flags collect over all steps because the end of the run stops the streams, so asking
    // afterwards would always give false.
    musicPlayed |= StreamPlays(0);
    firstEffectPlayed |= StreamPlays(1);
    loopPlayed |= StreamPlays(2);
  });
  game_.ClickThrough();
  EXPECT_EQ(Play("あ\n"), 0);
  EXPECT_TRUE(musicPlayed);
  EXPECT_FALSE(firstEffectPlayed);  // played once: not restored
  EXPECT_TRUE(loopPlayed);
  ASSERT_FALSE(pixels.empty());
  EXPECT_EQ(pixels.back(), 0xFF0000u);  // committed by the message
  EXPECT_STREQ(g_SoundChannels[0].name.c_str(), "BGM01");
  // The run's end stops every stream.
  for (int channel = 0; channel < 4; ++channel) EXPECT_FALSE(StreamPlays(channel)) << channel;
}

TEST_F(GameRunTest, ThePictureRecordsAreRestoredByState) {
  struct Case {
    const char* name;
    StateRecord grp, chl;
    std::uint32_t pixel;  // at (4, 4) once the message has committed
  };
  // The state decides and the name is read only where the state calls for it: the first row still
  // holds BG01000 but shows black. In the last row the CHL picture is drawn over the white that
  // the GRP record restores.
  const Case cases[] = {
      {"black", {0, "BG01000"}, {0, ""}, 0x000000},
      {"white", {1, ""}, {0, ""}, 0xFFFFFF},
      {"GRP picture", {2, "BG01000"}, {0, ""}, 0xFF0000},
      {"CHR picture", {3, "A010000"}, {0, ""}, 0x00FF00},
      {"CHL over white", {1, ""}, {1, "B010000"}, 0x00FF00},
  };
  game_.ClickThrough();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_GrpState = c.grp;
    g_ChlState = c.chl;
    // A colour no row expects. Starting from 0 would let the black row pass even if the hook never
    // saw a scene.
    std::uint32_t pixel = 0x123456;
    game_.EveryStep([&](int) {
      if (g_BackgroundSprite) pixel = game_.ScreenPixel(4, 4);
    });
    EXPECT_EQ(Play("あ\n"), 0);
    EXPECT_EQ(pixel, c.pixel);
  }
}

TEST_F(GameRunTest, APageBreakWithoutTextKeepsTheOldPictureOnShow) {
  std::vector<std::uint32_t> atPageBreak;
  game_.EveryStep([&](int) {
    // Pages count from 0 and each blank line moves to the next: the one after the message gives 1
    // and the one after the picture command gives 2. The first sample on page 2 is therefore the
    // picture on show as the end command begins.
    if (g_BackgroundSprite && g_CurrentPage == 2) atPageBreak.push_back(game_.ScreenPixel(4, 4));
  });
  game_.ClickThrough();
  EXPECT_EQ(Play(".GRP WHITE\nあ\n\n.GRP BG01000\n\n.END1\n"), 1);
  ASSERT_FALSE(atPageBreak.empty());
  // The page break without text commits nothing: the end's fade starts over the old picture.
  EXPECT_EQ(atPageBreak.front(), 0xFFFFFFu);
}

TEST_F(GameRunTest, BacklogEntriesCarryTheirVoicesAndAVoiceBetweenTwoMessagesPlaysForNeither) {
  game_.ClickThrough();
  // A voice belongs to the messages on both sides of it within its page, so the second and third
  // entries both carry V002 although one comes before the voice line. The @00 line clears the
  // voice, which leaves the last entry with an empty name.
  EXPECT_EQ(Play("@V001\nあ\n\nい\n@V002\nう\n\n@00\nえ\n"), 0);
  ASSERT_EQ(g_Backlog.size(), 4u);
  EXPECT_EQ(g_Backlog[0].voice, "V001");
  EXPECT_EQ(g_Backlog[1].voice, "V002");
  EXPECT_EQ(g_Backlog[2].voice, "V002");
  EXPECT_EQ(g_Backlog[3].voice, "");
  EXPECT_EQ(g_Backlog[1].text, "い");
  // V002 sat between two messages: neither started it, so the last voice started was V001.
  EXPECT_EQ(g_SoundChannels[3].name, "V001");
}

TEST_F(GameRunTest, AVoiceWithNoMessageBesideItPlaysByItself) {
  // The page holds a voice and no text, so no message could start it. The channel's name shows
  // that it was started all the same.
  EXPECT_EQ(Play(".VOI V002\n\n"), 0);
  EXPECT_EQ(g_SoundChannels[3].name, "V002");
}

TEST_F(GameRunTest, HeroNamesAreExpandedIntoTheBacklog) {
  std::strcpy(g_SystemData.familyName, "山田");
  std::strcpy(g_SystemData.givenName, "太郎");
  game_.ClickThrough();
  // The backlog stores the text after replacement: #1 becomes the family name and #2 the given
  // name, while #3 stands for nothing and stays as written.
  EXPECT_EQ(Play("「#1#2」#3\n"), 0);
  ASSERT_EQ(g_Backlog.size(), 1u);
  EXPECT_EQ(g_Backlog[0].text, "「山田太郎」#3");
}

TEST_F(GameRunTest, EndFadesToBlackWaitsThreeSecondsAndGoesBackToTheTitle) {
  for (const char* end : {".END\n", ".END1\n", ".END2 X\n"}) {
    SCOPED_TRACE(end);
    // Clock and step counter run on through the loop, so each pass measures from its own start.
    std::uint32_t start = game_.Clock().Now();
    int before = game_.Input().steps();
    EXPECT_EQ(Play(std::string("あ\n") + end + "い\n"), 1);
    EXPECT_GE(game_.Clock().Now() - start, 3000u);
    // The division rounds down to 187 frames of 16 ms for the wait, so the whole bound is 240
    // steps.
    EXPECT_GE(game_.Input().steps() - before, 52 + 1 + 3000 / 16);
    EXPECT_EQ(g_Backlog.size(), 1u);  // the message after the end never ran
    // The backlog outlives the run. Without this the second pass would find two entries.
    g_Backlog.clear();
  }
}

TEST_F(GameRunTest, ALoadRequestEndsTheRunWithTheSlotPlusTwo) {
  game_.EveryStep([](int step) {
    if (step == 5) {
      g_LoadRequestSlot = 4;
      g_MenuRequest = 2;
    }
  });
  // Slot 4 plus 2 gives 6. The offset keeps even slot 0 apart from the results 0 and 1.
  EXPECT_EQ(Play("あ\n\nい\n"), 6);
  EXPECT_EQ(g_Backlog.size(), 1u);
}

TEST_F(GameRunTest, ARequestServedByTheTearDownsLastFrameIsTheRunsResult) {
  // The message's only frame asks for a load; the run then ends by itself, and the request is
  // served by the frame step that follows the tear-down.
  bool asked = false;
  int sceneFramesAfter = 0;
  // The asking frame sets the flag after the count, so it is not counted itself. After the
  // tear-down the window is null and the hook returns at once, so any count above zero would mean
  // that the scene had drawn another frame before the request was served.
  game_.EveryStep([&](int) {
    if (!g_MessageWindow) return;
    if (asked) ++sceneFramesAfter;
    if (asked) return;
    asked = true;
    g_LoadRequestSlot = 7;
    g_MenuRequest = 2;
  });
  // Slot 7 plus 2. Without the request the same scenario would run to its end and give 0.
  EXPECT_EQ(Play("あ\n"), 9);
  EXPECT_TRUE(asked);
  EXPECT_EQ(sceneFramesAfter, 0);  // the frame that served it came after the tear-down
  EXPECT_EQ(g_MenuRequest, 0);
}

TEST_F(GameRunTest, ATitleRequestEndsTheRunWithOne) {
  game_.EveryStep([](int step) {
    if (step == 5) g_MenuRequest = 1;
  });
  // The same result as an end command gives, so the caller cannot tell the two ways back to the
  // title apart.
  EXPECT_EQ(Play("あ\n\nい\n"), 1);
}

TEST_F(GameRunTest, TheSceneIsBuiltForTheRunAndTornDownAfterIt) {
  int layersSeen = 0;
  bool windowSeen = false;
  game_.EveryStep([&](int) {
    // Leaves out the steps before the scene is built and after it is gone, which would set the
    // layer count back to zero.
    if (!g_SceneGroup) return;
    // Counted afresh at each step, so the value left over is that of the last frame with a scene:
    // all layers must exist together, not merely at some time each.
    layersSeen = 0;
    for (DxDraw::DxDrawGroup* layer : g_SceneLayers) layersSeen += layer != nullptr;
    windowSeen |= g_MessageWindow != nullptr;
  });
  game_.ClickThrough();
  EXPECT_EQ(Play("あ\n.FLS 1\n.END1\n"), 1);
  EXPECT_EQ(layersSeen, kSceneLayerCount);
  EXPECT_TRUE(windowSeen);
  EXPECT_EQ(g_SceneGroup, nullptr);
  EXPECT_EQ(g_OverlayGroup, nullptr);
  EXPECT_EQ(g_BackgroundSprite, nullptr);
  EXPECT_EQ(g_WorkSurface, nullptr);
  EXPECT_EQ(g_MessageWindow, nullptr);
  for (DxDraw::DxDrawGroup* layer : g_SceneLayers) EXPECT_EQ(layer, nullptr);
  // Only the screen is left on it.
  EXPECT_EQ(g_Screen->GetFirstChild(), nullptr);
}

TEST_F(GameRunTest, BlackAndWhiteFadeUnlessGraphicsAreFastOrSkipping) {
  struct Case {
    const char* name;
    int displaySpeed, skip;
    bool fades;  // 129 frame steps, or one
  };
  const Case cases[] = {{"normal", 0, 0, true}, {"fast graphics", 1, 0, false}, {"skipping", 0, 1, false}};
  for (const char* colour : {"BLACK", "WHITE"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(colour) + " " + c.name);
      g_GameSettings.DisplaySpeed = static_cast<std::uint8_t>(c.displaySpeed);
      // The message's frame comes before the picture command: skipping starts there.
      int first = game_.Input().steps() + 1;
      game_.EveryStep([&](int step) {
        // Written in each case, also with 0, because the skip mode left by the last case would
        // otherwise stay on for the next colour's normal case.
        if (step == first) g_SkipMode = c.skip;
      });
      EXPECT_EQ(Play(std::string("あ\n.GRP ") + colour + "\n"), 0);
      // Counted from the message's frame, so the total also takes in frames outside the fade. The
      // limits therefore are a minimum for a fade and a small allowance of three without one.
      int steps = game_.Input().steps() - first;
      if (c.fades)
        EXPECT_GE(steps, 129);
      else
        EXPECT_LE(steps, 3);
    }
  }
}

TEST_F(GameRunTest, AFlashTurnsTheSceneWhiteAndKeepsThePictureRecord) {
  for (const char* count : {"0", "2"}) {
    SCOPED_TRACE(count);
    bool white = false;
    // The flash is over before the run ends, so one white frame at any step is enough.
    game_.EveryStep([&](int) { white |= g_BackgroundSprite && game_.ScreenPixel(10, 10) == 0xFFFFFFu; });
    EXPECT_EQ(Play(std::string(".GRP BG01000\n.FLS ") + count + "\n"), 0);
    EXPECT_TRUE(white);
    // This is the difference from a GRP WHITE command, which would leave state 1 and make the next
    // run start on white.
    ExpectRecord(g_GrpState, {2, "BG01000"}, "GRP");
  }
}

TEST_F(GameRunTest, ARecordNameLongerThanThirtyBytesIsAnErrorOfItsLine) {
  const std::string name(31, 'A');
  for (const char* command : {".GRP ", ".CHR ", ".CHL ", ".WAV ", ".S1A ", ".S2B "}) {
    SCOPED_TRACE(command);
    g_GrpState = StateRecord{2, "BG01000"};
    // The blank lines move the command off the first line, so a line number that was never set
    // properly cannot match by chance.
    ScriptStateGroup_App& group = game_.Compile(std::string("\n\n") + command + name + "\n");
    // The leading blank lines make one node of their own, so the command is the second. The group
    // stays alive until the next Compile, which keeps this pointer good after the failed run.
    TextScript::ScriptStateNode* node = group.Head()->Next();
    try {
      game_.Run();
      ADD_FAILURE() << "no error";
    } catch (const ExceptionHandle& error) {
      EXPECT_EQ(error.line, node->line);
      EXPECT_NE(std::strstr(error.message, name.c_str()), nullptr) << error.message;
    }
    // Holds for the GRP and CHR rows too: the length is checked before anything is stored, so a
    // failed command leaves no half-written record.
    ExpectRecord(g_GrpState, {2, "BG01000"}, "unchanged");
    EXPECT_EQ(g_SceneGroup, nullptr);  // torn down on the way out
  }
  // Thirty bytes is the longest name that fits. No picture of this name was written, and the run
  // still ends with 0 and keeps the record.
  EXPECT_EQ(Play(".GRP " + std::string(30, 'A') + "\n"), 0);
  EXPECT_EQ(std::strlen(g_GrpState.name), 30u);
}

TEST_F(GameRunTest, SceneFlagsAreKeptOnceUpperCased) {
  ScriptStateGroup_App& group = game_.Compile(".SFS scene1\n.SFS SCENE1\n.SFS scene2\n");
  EXPECT_EQ(game_.Run(), 0);
  // The first two lines become equal once upper-cased, so they make one entry. The list belongs to
  // the group and is read before another Compile replaces it.
  EXPECT_EQ(group.sceneFlags, (std::vector<std::string>{"SCENE1", "SCENE2"}));
}

TEST_F(GameRunTest, SeenPicturesAreKeptByTheirFirstThreeCharacters) {
  game_.WritePicture("BG00100.png", 8, 8, 0x00FF00);
  EXPECT_EQ(Play(".GRP BG01000\n.GRP BG00100\n.GRP WHITE\n"), 0);
  // Both pictures shorten to BG0 and share one entry, and the white screen adds none.
  EXPECT_EQ(g_SeenCgList, (std::vector<std::string>{"BG0"}));
}

TEST_F(GameRunTest, NodesComeFromTheGamePoolAndGoBackWithTheGroup) {
  std::uint32_t usedBytes = 0;
  game_.Compile("あ\n.GRP BG01000\n\nい\n");
  GetNodePoolStats(&usedBytes, nullptr, nullptr, nullptr);
  EXPECT_GT(usedBytes, 0u);
  // Two messages, a picture and a page break make four nodes, and the closing RETURN node takes
  // the count above that.
  EXPECT_GT(g_AppNodePool.InUse(), 4u);
  // Replacing the group destroys the first one, so a count of one afterwards shows that all its
  // nodes went back.
  game_.Compile("");
  EXPECT_EQ(g_AppNodePool.InUse(), 1u);  // the RETURN node of the empty script
}

}  // namespace

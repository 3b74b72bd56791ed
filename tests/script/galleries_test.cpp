// The CG album, scene replay and the title's extra and configuration menus on the headless game:
// pages, thumbnail rows and frames from a config.xml written by the test, the player's clicks by
// frame step, what each screen shows and leaves behind.
#include "script/gallery_screens.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/shell_state.h"
#include "dxdraw/screen_surface.h"
#include "dxdraw/sprite.h"
#include "foundation/exception.h"
#include "script/game_cycle.h"
#include "script/game_state.h"
#include "script/menu_items.h"
#include "script/screen_sprites.h"
#include "script/sound_helpers.h"
#include "script/script_group_app.h"
#include "script/split_comma_list.h"
#include "script/system_data.h"
#include "script/title_screens.h"
#include "script/title_sub_screens.h"
#include "app/frame.h"
#include "support/game_harness.h"
#include "textscript/run_state.h"

namespace {

using support::GameHarness;

// The pictures are plain colours, so one pixel in the middle of the screen tells which page or
// album picture is up.
constexpr std::uint32_t kPage1 = 0x0000FF, kPage2 = 0x00FF00, kSheet = 0x808000;
constexpr std::uint32_t kRed = 0xFF0000, kWhite = 0xFFFFFF;

// Thumbnails 100×75, the hover column at x 120, rows 80 apart; buttons 80×40 cut from the page
// picture below 600.
const char kSizes[] =
    "width=\"100\" height=\"75\" thumbsize=\"120,80\" exit=\"700,540,80,40,0,600,0,650\" "
    "prev=\"20,540,80,40,100,600,100,650\" next=\"120,540,80,40,200,600,200,650\"";

// Takes the inner markup of the two galleries, which share the same sizes and buttons. An empty
// string leaves that gallery without pages.
std::string Config(const std::string& album, const std::string& replay) {
  return "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><config><system/><cgalbum " + std::string(kSizes) + ">" + album +
         "</cgalbum><sceneplay " + kSizes + ">" + replay + "</sceneplay></config>";
}

// Holds which part of its picture a sprite shows and whether it is visible, but not where it
// stands. That is enough to tell a thumbnail's row, the hover column and a button's look apart.
struct SpriteLook {
  RECT source;
  bool shown;
  bool operator==(const SpriteLook& o) const {
    return source.left == o.source.left && source.top == o.source.top && source.right == o.source.right &&
           source.bottom == o.source.bottom && shown == o.shown;
  }
};
// GoogleTest finds this by its name and argument type and uses it to print a failed comparison as
// numbers instead of raw bytes.
void PrintTo(const SpriteLook& l, std::ostream* os) {
  *os << "{" << l.source.left << "," << l.source.top << "," << l.source.right << "," << l.source.bottom
      << (l.shown ? " shown}" : " hidden}");
}
// Takes a width and a height and turns them into the right and bottom edges: Look(0, 80, 100, 75)
// covers 0,80 to 100,155.
SpriteLook Look(int x, int y, int w, int h, bool shown = true) { return {RECT{x, y, x + w, y + h}, shown}; }

// The sprites on the screen, first to last: the background, the thumbnails, exit, prev, next.
std::vector<SpriteLook> ScreenLooks() {
  std::vector<SpriteLook> looks;
  for (DxDraw::DxSprite* sprite : support::ScreenSprites()) {
    SpriteFrame frame;
    sprite->GetSourceRect(&frame);
    looks.push_back({frame.source, sprite->IsShown()});
  }
  return looks;
}

class GalleriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h_.WriteEmptyTables();
    // Both galleries get two pages in different colours and one thumbnail sheet. At 240×400 the
    // sheet has room for the normal and the hover column, 120 wide each, and five rows of 80.
    for (const char* gallery : {"cg", "s"}) {
      h_.WritePicture(std::string("title/") + gallery + "_p1.png", 800, 700, kPage1);
      h_.WritePicture(std::string("title/") + gallery + "_p2.png", 800, 700, kPage2);
      h_.WritePicture(std::string("title/") + gallery + "_thumb1.png", 240, 400, kSheet);
    }
    h_.WritePicture("EV10000.png", 800, 600, kRed);
    h_.WritePicture("EV20000.png", 800, 600, kWhite);
  }

  // Records the screen's sprites at a step.
  void LooksAt(int step, std::vector<SpriteLook>& out) {
    // The address of the list is kept and written to while the screen runs, so the caller's
    // variable has to outlive that call. The callback walks both lists when a step comes, so it
    // also covers watches added after it was set.
    watches_.push_back({step, &out});
    h_.EveryStep([this](int s) {
      for (auto& [at, looks] : watches_)
        if (at == s) *looks = ScreenLooks();
      for (auto& [at, pixel] : pixels_)
        if (at == s) *pixel = h_.ScreenPixel(400, 300);
    });
  }
  // Calls LooksAt just to have the callback set. Its step of -1 must match no frame, because the
  // list behind it is gone as soon as this returns.
  void PixelAt(int step, std::uint32_t& out) {
    pixels_.push_back({step, &out});
    std::vector<SpriteLook> unused;
    LooksAt(-1, unused);
  }
  // The pointer arrives one step before the button, so the screen has seen it over the target by
  // the time of the click.
  void ClickAt(int step, int x, int y, int button = 0) {
    h_.Input().Pointer(step, x, y);
    h_.Input().Click(step + 1, button);
  }

  GameHarness h_;
  std::vector<std::pair<int, std::vector<SpriteLook>*>> watches_;
  std::vector<std::pair<int, std::uint32_t*>> pixels_;
};

TEST_F(GalleriesTest, AlbumPagesGiveRowsFramesAndTheClosedRowAfterTheLast) {
  h_.WriteScriptFile("config.xml", Config("<page><cg pos=\"50,50\" flag=\"EV1\">EV10000</cg>"
                                          "<cg pos=\"200,50\" flag=\"EV9\">EV90000</cg></page>"
                                          "<page><cg pos=\"50,50\" flag=\"ev3\">EV30000</cg></page>",
                                          ""));
  // EV9 is missing here and so shows the closed picture. The third entry's flag is written "ev3"
  // in the config and still has to match EV3.
  g_SeenCgList = {"EV1", "EV3"};
  std::vector<SpriteLook> first, hovered, closedHovered, second;
  LooksAt(3, first);
  // Every look is taken at least two steps after the input it depends on, and the right click in
  // step 18 leaves the album so that the call returns.
  h_.Input().Pointer(5, 60, 60);  // over EV1
  LooksAt(7, hovered);
  h_.Input().Pointer(8, 210, 60);  // over the closed EV9
  LooksAt(10, closedHovered);
  ClickAt(12, 130, 550);  // next
  LooksAt(16, second);
  h_.Input().Click(18, 1);
  CgAlbumScreen();

  const SpriteLook background = Look(0, 0, 800, 700);
  const SpriteLook exit = Look(0, 600, 80, 40), prev = Look(100, 600, 80, 40), next = Look(200, 600, 80, 40);
  // Rows: EV1 0, EV9 1, ev3 2 (over both pages, in order); the closed picture in row 3.
  const SpriteLook ev1 = Look(0, 0, 100, 75), closed = Look(0, 240, 100, 75);
  EXPECT_EQ(first, (std::vector<SpriteLook>{background, ev1, closed, exit, {prev.source, false}, next}));
  // Hovering an open thumbnail moves its source 120 to the right, into the hover column. A closed
  // one keeps its look under the pointer.
  EXPECT_EQ(hovered[1], Look(120, 0, 100, 75));
  EXPECT_EQ(closedHovered[1], ev1);
  EXPECT_EQ(closedHovered[2], closed);
  // The pointer stays on next, hidden on the last page.
  EXPECT_EQ(second, (std::vector<SpriteLook>{background, Look(0, 160, 100, 75), exit, prev, Look(200, 650, 80, 40, false)}));
  EXPECT_TRUE(ScreenLooks().empty());
}

TEST_F(GalleriesTest, ASinglePageHidesPrevAndNextAndTheExitLeaves) {
  h_.WriteScriptFile("config.xml", Config("", "<page><cg pos=\"50,50\" flag=\"SCN1\"/></page>"));
  h_.Compile("あ\n");
  std::vector<SpriteLook> page;
  LooksAt(3, page);
  ClickAt(5, 710, 550);  // exit
  ScenePlayScreen();
  ASSERT_EQ(page.size(), 5u);
  // With a single entry in row 0 the closed picture is in row 1, hence y 80.
  EXPECT_EQ(page[1], Look(0, 80, 100, 75));  // closed: no scene flag yet
  EXPECT_FALSE(page[3].shown);
  EXPECT_FALSE(page[4].shown);
  EXPECT_TRUE(ScreenLooks().empty());
}

TEST_F(GalleriesTest, AnAlbumEntryShowsItsPicturesInTurnAndARightClickClosesThem) {
  struct Case {
    const char* name;
    std::vector<int> buttons;  // clicked from the first picture on, until the album is left
    std::uint32_t afterFirst;
  };
  // In the first case the left click brings the second picture, one right click closes it and
  // another leaves the album. In the second case the first right click already goes back to the
  // page, so one more is enough.
  for (const Case& c : {Case{"a left click shows the next picture", {0, 1, 1}, kWhite},
                        Case{"a right click skips the rest", {1, 1}, kPage1}}) {
    SCOPED_TRACE(c.name);
    h_.WriteScriptFile("config.xml", Config("<page><cg pos=\"50,50\" flag=\"EV1\">EV10000,EV20000</cg></page>", ""));
    g_SeenCgList = {"EV1"};
    std::uint32_t shown = 0, afterFirst = 0;
    // Both cases run on the same harness and its step count goes on, so the second case's input
    // has to be placed relative to where the first one ended.
    int base = h_.Input().steps();
    ClickAt(base + 3, 60, 60);
    PixelAt(base + 8, shown);
    PixelAt(base + 14, afterFirst);
    // The clicks fall 10, 16 and 22 steps after the base. The first picture is looked at in step
    // 8, before them, and the result of the first click in step 14, before the second one.
    for (std::size_t i = 0; i < c.buttons.size(); ++i) h_.Input().Click(base + 10 + 6 * static_cast<int>(i), c.buttons[i]);
    CgAlbumScreen();
    EXPECT_EQ(shown, kRed);
    EXPECT_EQ(afterFirst, c.afterFirst);
    EXPECT_TRUE(ScreenLooks().empty());
  }
}

TEST_F(GalleriesTest, TheExtraMenuHidesTheTitleForTheAlbumAndBringsItsMusicBack) {
  h_.WriteScriptFile("config.xml", Config("<page/>", ""));
  h_.WritePicture("title/title.png", 800, 1200, kWhite);
  h_.WriteSound("bgm/TITLE.ogg", 2000);
  h_.WriteSound("bgm/ALBUM.ogg", 2000);
  g_TitleBgm = "TITLE";
  g_CgModeBgm = "ALBUM";
  g_TitleMenuPos = {300, 200};
  Picture title = LoadScreenPicture("title/title");
  // Kept in an optional so that the title's sprites can be taken off the screen before the last
  // check, which expects it empty.
  std::optional<ScreenSprites> titleSprites(std::in_place);
  DxDraw::DxSprite* titleSprite = titleSprites->Add(title.get(), nullptr, kSpriteCopy);
  std::string musicInAlbum, musicAfter;
  // Both start with the opposite of what is expected, so a callback that did not reach its step
  // would fail the test.
  bool titleShownInAlbum = true, titleShownAfter = false;
  h_.Input().Pointer(3, 310, 210).Click(4);  // CG album
  h_.Input().Click(10, 1);                   // leaves the album
  h_.Input().Click(16, 1);                   // leaves the extra menu
  // Step 8 lies inside the album, opened by the click in step 4 and left in step 10. Step 14 is
  // back in the extra menu, before the click in step 16 leaves that too.
  h_.EveryStep([&](int step) {
    if (step == 8) {
      musicInAlbum = g_SoundChannels[0].name;
      titleShownInAlbum = titleSprite->IsShown();
    } else if (step == 14) {
      musicAfter = g_SoundChannels[0].name;
      titleShownAfter = titleSprite->IsShown();
    }
  });
  ExtraMenuScreen(title.get(), titleSprite);
  EXPECT_EQ(musicInAlbum, "ALBUM");
  EXPECT_FALSE(titleShownInAlbum);
  EXPECT_EQ(musicAfter, "TITLE");
  EXPECT_TRUE(titleShownAfter);
  titleSprites.reset();
  EXPECT_TRUE(ScreenLooks().empty());
}

// Scene replay: page 2 holds the scene "SCN1", which the player has reached.
class ReplayTest : public GalleriesTest {
 protected:
  void SetUp() override {
    GalleriesTest::SetUp();
    // The flag is written "scn1" while the script's label is SCN1, so opening the scene also
    // depends on the case being ignored. On page 2 the entry at x 50 has a label in the script and
    // the one at x 200 has none.
    h_.WriteScriptFile("config.xml", Config("", "<page><cg pos=\"50,50\" flag=\"OTHER\"/></page>"
                                                "<page><cg pos=\"50,50\" flag=\"scn1\"/><cg pos=\"200,50\" flag=\"NOPE\"/></page>"));
    h_.WritePicture("title/title.png", 800, 1200, kWhite);
    g_TitleMenuPos = {300, 200};
    h_.ClickThrough();
  }
  static std::string BackToTitleCaption() {
    // Without a menu, or without the item in it, the caption comes back empty instead of failing.
    const platform::MenuItem* item = g_Menu ? g_Menu->Find(IDM_BACK_TO_TITLE) : nullptr;
    return item ? item->caption : "";
  }
  static constexpr const char* kScenario = "あ\n\n.LAB SCN1\nシーン\n.SED\n\nその後\n";
};

TEST_F(ReplayTest, AReplayedSceneRunsInReplayModeAndReturnsToItsPage) {
  h_.Compile(kScenario).sceneFlags = {"SCN1"};
  const std::string caption = BackToTitleCaption();
  ClickAt(3, 130, 550);  // next
  ClickAt(8, 60, 60);    // the scene
  std::string captionDuringScene;
  int sceneSteps = 0, returnedAt = 0;
  std::uint32_t pageAfter = 0;
  // How many steps the scene takes is not fixed, so the rest is timed from its end: the first step
  // out of replay mode is noted, four steps later the page's pixel is read, and a right click for
  // the next step leaves the screen.
  h_.EveryStep([&](int step) {
    if (g_ScenePlayMode) {
      ++sceneSteps;
      captionDuringScene = BackToTitleCaption();
    } else if (sceneSteps && !returnedAt) {
      returnedAt = step;
    } else if (returnedAt && step == returnedAt + 4) {
      pageAfter = h_.ScreenPixel(400, 300);
      h_.Input().Click(step + 1, 1);
    }
  });
  ScenePlayScreen();
  EXPECT_GT(sceneSteps, 0);
  EXPECT_EQ(captionDuringScene, "再生メニューに戻る(&X)");
  // The second page's colour shows that the replay comes back to the page it was started from and
  // not to the first one.
  EXPECT_EQ(pageAfter, kPage2);
  EXPECT_EQ(g_ScenePlayMode, 0);
  EXPECT_EQ(BackToTitleCaption(), caption);
  EXPECT_TRUE(ScreenLooks().empty());
}

TEST_F(ReplayTest, AfterAReplayBackToTitleAndLoadAreAsTheTitleHadThem) {
  h_.Compile(kScenario).sceneFlags = {"SCN1"};
  ASSERT_NE(g_Menu, nullptr);
  // Sets the two items to opposite states. The scene has to enable both, and afterwards each must
  // be back at its own state, which a common reset to on or off would not give.
  EnableGameMenuItem(IDM_BACK_TO_TITLE, true);  // as on the title
  EnableGameMenuItem(IDM_LOAD, false);
  ClickAt(3, 130, 550);  // next
  ClickAt(8, 60, 60);    // the scene
  bool sceneRan = false, backDuringScene = false, loadDuringScene = false;
  // Stays empty until the first step after the scene, so the states are taken once and a replay
  // that did not end shows up as a missing value.
  std::optional<std::pair<bool, bool>> afterScene;  // back to title, load
  h_.EveryStep([&](int step) {
    if (g_ScenePlayMode) {
      sceneRan = true;
      backDuringScene = g_Menu->IsEnabled(IDM_BACK_TO_TITLE);
      loadDuringScene = g_Menu->IsEnabled(IDM_LOAD);
    } else if (sceneRan && !afterScene) {
      afterScene = {g_Menu->IsEnabled(IDM_BACK_TO_TITLE), g_Menu->IsEnabled(IDM_LOAD)};
      h_.Input().Click(step + 1, 1);
    }
  });
  ScenePlayScreen();
  EXPECT_TRUE(backDuringScene);
  EXPECT_TRUE(loadDuringScene);
  ASSERT_TRUE(afterScene);
  EXPECT_TRUE(afterScene->first);
  EXPECT_FALSE(afterScene->second);
}

// From the title: the extra menu's replay button, then an entry of page 1 or 2.
void OpenReplayEntry(support::InputFeed& input, bool secondPage, int x) {
  // The steps are fixed: 20 to 26 go through the two menus, and the entry is clicked in step 31 on
  // page 1. For page 2 that step turns the page instead, and the entry's click moves to step 36. x
  // picks the entry in the row, 60 for the first and 210 for the second.
  input.Pointer(20, 310, 400).Click(21);  // extra
  input.Pointer(25, 310, 258).Click(26);  // scene replay
  int step = 30;
  if (secondPage) {
    input.Pointer(step, 130, 550).Click(step + 1);
    step += 5;
  }
  input.Pointer(step, x, 60).Click(step + 1);
}

TEST_F(ReplayTest, ALoadChosenDuringAReplayComesOutOfTheTitleAsIndexPlusTwo) {
  h_.Compile(kScenario).sceneFlags = {"SCN1"};
  OpenReplayEntry(h_.Input(), true, 60);
  bool requested = false;
  h_.EveryStep([&](int) {
    // Asked for once, in the first step of the replay; without the flag the request would be set
    // again in later steps. The slot is chosen before the request is raised.
    if (g_ScenePlayMode && !requested) {
      requested = true;
      SetLoadRequestSlot(3);
      g_MenuRequest = 2;  // the menu's load, with slot 3 chosen
    }
  });
  // The load has to get out of the scene, the replay screen and the extra menu and come back from
  // the title as 5, for slot 3.
  EXPECT_EQ(TitleScreen(), 3 + 2);
  EXPECT_TRUE(requested);
  EXPECT_EQ(g_ScenePlayMode, 0);
}

TEST_F(ReplayTest, AMissingReplayLabelEndsTheCycleInOrderWithTheSystemDataWritten) {
  h_.WriteScriptFile("main.txt", kScenario);
  // NOPE counts as reached here, so its entry is open and can be clicked although the script has
  // no such label. That is what leads to the error.
  ASSERT_TRUE(WriteSystemDataFile({"SCN1", "NOPE"}));
  const std::filesystem::path file = h_.Dir() / kSystemDataFile;
  // An hour back, so that the cycle's write shows. (<chrono> does not compile to CP932.)
  using Duration = std::filesystem::file_time_type::duration;
  // The file clock's tick differs between platforms, so the hour is worked out from its period:
  // with ticks of 100 ns, 3600 × 10,000,000 of them.
  const auto before = std::filesystem::last_write_time(file) - Duration(3600 * Duration::period::den / Duration::period::num);
  std::filesystem::last_write_time(file, before);
  OpenReplayEntry(h_.Input(), true, 210);
  // The error is copied out of the handler so that the checks below run after the cycle has
  // unwound, and a cycle that ends without one is caught by the assertion.
  std::optional<ExceptionHandle> failure;
  try {
    RunGameCycle("main.txt", 0);
  } catch (const ExceptionHandle& error) {
    failure = error;
  }
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->type, 0);
  EXPECT_NE(std::string(failure->message).find("ラベルが見つかりません。[NOPE]"), std::string::npos);
  // The system data has to be written, the running group cleared and the sprites removed even
  // though the cycle ends with an error.
  EXPECT_GT(std::filesystem::last_write_time(file), before);
  EXPECT_EQ(g_RunningGroup, nullptr);
  EXPECT_TRUE(ScreenLooks().empty());
}

TEST(SplitCommaList, GrowsWithItsInputAndKeepsEmptyPieces) {
  struct Case {
    const char* text;
    std::vector<std::string> pieces;
  };
  std::string many;
  std::vector<std::string> manyPieces;
  // Builds 25 names joined by commas, with no comma before the first, next to the list of pieces
  // they should give.
  for (int i = 0; i < 25; ++i) {
    std::string name = "E" + std::to_string(i);
    many += (i ? "," : "") + name;
    manyPieces.push_back(name);
  }
  // The number of pieces is the number of commas plus one: an empty text gives one empty piece,
  // and "a," gives "a" and an empty one.
  const Case cases[] = {
      {"", {""}},
      {"E010000", {"E010000"}},
      {"E010000,E011000", {"E010000", "E011000"}},
      {"a,,b", {"a", "", "b"}},
      {"a,", {"a", ""}},
      {many.c_str(), manyPieces},
  };
  // The same list goes through the cases and starts with an old entry, so a split that added to it
  // instead of replacing its contents would fail.
  std::vector<std::string> list{"old"};
  for (const Case& c : cases) {
    SplitCommaList(list, c.text);
    EXPECT_EQ(list, c.pieces) << c.text;
  }
}

}  // namespace

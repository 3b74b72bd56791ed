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
#include "script/script_group_app.h"
#include "script/split_comma_list.h"
#include "script/system_data.h"
#include "script/title_sub_screens.h"
#include "support/game_harness.h"
#include "textscript/run_state.h"

namespace {

using support::GameHarness;

constexpr std::uint32_t kPage1 = 0x0000FF, kPage2 = 0x00FF00, kSheet = 0x808000;
constexpr std::uint32_t kRed = 0xFF0000, kWhite = 0xFFFFFF;

// Thumbnails 100×75, the hover column at x 120, rows 80 apart; buttons 80×40 cut from the page
// picture below 600.
const char kSizes[] =
    "width=\"100\" height=\"75\" thumbsize=\"120,80\" exit=\"700,540,80,40,0,600,0,650\" "
    "prev=\"20,540,80,40,100,600,100,650\" next=\"120,540,80,40,200,600,200,650\"";

std::string Config(const std::string& album, const std::string& replay) {
  return "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><config><system/><cgalbum " + std::string(kSizes) + ">" + album +
         "</cgalbum><sceneplay " + kSizes + ">" + replay + "</sceneplay></config>";
}

struct SpriteLook {
  RECT source;
  bool shown;
  bool operator==(const SpriteLook& o) const {
    return source.left == o.source.left && source.top == o.source.top && source.right == o.source.right &&
           source.bottom == o.source.bottom && shown == o.shown;
  }
};
void PrintTo(const SpriteLook& l, std::ostream* os) {
  *os << "{" << l.source.left << "," << l.source.top << "," << l.source.right << "," << l.source.bottom
      << (l.shown ? " shown}" : " hidden}");
}
SpriteLook Look(int x, int y, int w, int h, bool shown = true) { return {RECT{x, y, x + w, y + h}, shown}; }

// The sprites on the screen, first to last: the background, the thumbnails, exit, prev, next.
std::vector<SpriteLook> ScreenLooks() {
  std::vector<SpriteLook> looks;
  for (ssView* child = g_Screen->GetFirstChild(); child; child = child->GetNext()) {
    auto* sprite = dynamic_cast<DxDraw::DxSprite*>(child);
    if (!sprite || sprite == g_Screen->cursorSprite) continue;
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
    watches_.push_back({step, &out});
    h_.EveryStep([this](int s) {
      for (auto& [at, looks] : watches_)
        if (at == s) *looks = ScreenLooks();
      for (auto& [at, pixel] : pixels_)
        if (at == s) *pixel = h_.ScreenPixel(400, 300);
    });
  }
  void PixelAt(int step, std::uint32_t& out) {
    pixels_.push_back({step, &out});
    std::vector<SpriteLook> unused;
    LooksAt(-1, unused);
  }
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
  g_SeenCgList = {"EV1", "EV3"};
  std::vector<SpriteLook> first, hovered, closedHovered, second;
  LooksAt(3, first);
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
  EXPECT_EQ(hovered[1], Look(120, 0, 100, 75));
  EXPECT_EQ(closedHovered[1], ev1);
  EXPECT_EQ(closedHovered[2], closed);
  EXPECT_EQ(second, (std::vector<SpriteLook>{background, Look(0, 160, 100, 75), exit, prev, {next.source, false}}));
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
  EXPECT_EQ(page[1], Look(0, 80, 100, 75));  // closed: no scene flag yet
  EXPECT_FALSE(page[3].shown);
  EXPECT_FALSE(page[4].shown);
  EXPECT_TRUE(ScreenLooks().empty());
}

TEST_F(GalleriesTest, AnAlbumEntryShowsItsPicturesInTurnAndARightClickClosesThem) {
  struct Case {
    const char* name;
    int secondButton;  // what closes the first picture
    std::uint32_t afterFirst;
  };
  for (const Case& c : {Case{"a left click shows the next picture", 0, kWhite},
                        Case{"a right click skips the rest", 1, kPage1}}) {
    SCOPED_TRACE(c.name);
    h_.WriteScriptFile("config.xml", Config("<page><cg pos=\"50,50\" flag=\"EV1\">EV10000,EV20000</cg></page>", ""));
    g_SeenCgList = {"EV1"};
    std::uint32_t shown = 0, afterFirst = 0;
    int base = h_.Input().steps();
    ClickAt(base + 3, 60, 60);
    PixelAt(base + 8, shown);
    h_.Input().Click(base + 10, c.secondButton);
    PixelAt(base + 14, afterFirst);
    h_.Input().Click(base + 16, 1);
    h_.Input().Click(base + 20, 1);
    h_.Input().Click(base + 24, 1);
    CgAlbumScreen();
    EXPECT_EQ(shown, kRed);
    EXPECT_EQ(afterFirst, c.afterFirst);
    EXPECT_TRUE(ScreenLooks().empty());
  }
}

TEST(SplitCommaList, GrowsWithItsInputAndKeepsEmptyPieces) {
  struct Case {
    const char* text;
    std::vector<std::string> pieces;
  };
  std::string many;
  std::vector<std::string> manyPieces;
  for (int i = 0; i < 25; ++i) {
    std::string name = "E" + std::to_string(i);
    many += (i ? "," : "") + name;
    manyPieces.push_back(name);
  }
  const Case cases[] = {
      {"", {""}},
      {"E010000", {"E010000"}},
      {"E010000,E011000", {"E010000", "E011000"}},
      {"a,,b", {"a", "", "b"}},
      {"a,", {"a", ""}},
      {many.c_str(), manyPieces},
  };
  std::vector<std::string> list{"old"};
  for (const Case& c : cases) {
    SplitCommaList(list, c.text);
    EXPECT_EQ(list, c.pieces) << c.text;
  }
}

}  // namespace

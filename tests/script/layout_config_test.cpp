/*
 * Writes a config.xml into a temporary directory, mounts that directory as the script archive and
 * checks what the readers make of it. LoadSystemConfig stores its values in globals, while the
 * backlog faces and gallery layouts are read from the tree that LoadConfigXml returns. The archive
 * has to be mounted before either load call. The globals are reset first, so that what a test
 * finds comes from its own file. A full file, damaged files and overlong names are covered in
 * turn.
 */
#include "script/layout_config.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/shell_state.h"
#include "archive/archive.h"
#include "script/game_state.h"
#include "support/temp_dir.h"

namespace {

// Mixes good rows with awkward ones on purpose: a second name, modes in different case, words in
// place of numbers, an empty page and loose text inside a page. The tests check exact counts and
// values, so any edit here needs a matching one there.
const char kFullConfig[] = R"(<?xml version="1.0" encoding="Shift_JIS"?>
<config>
  <SYSTEM>
    <name first="天野" last="湊"/>
    <name first="二番目" last="無視"/>
    <title menu="520,260"/>
    <ending credit="4"/>
    <bgm mode="TITLE" name="bgm01"/>
    <bgm mode="cgmode" name="bgm05"/>
    <bgm mode="title" name="bgm02"/>
    <bgm mode="other" name="bgm09"/>
    <chr>
      <pos name="*" x="300"/>
      <pos name="a" x="100"/>
    </chr>
    <chl><pos name="b" x="40"/><pos name="Cat" x="abc"/></chl>
    <backlog><face chr="amano" number="0"/><face chr="K" number="2"/></backlog>
  </SYSTEM>
  <cgalbum width="150" height="x" thumbsize="160,110" exit="700,540,80,40,0,500,80,500"
           prev="10,540,80,40,0,540,80,540" next="100,540,80,40,160,540,240,540">
    <page>
      <cg pos="50,60" flag="B01">B01A,B01B</cg>
      <cg pos="250,60" flag="C02">C02A</cg>
    </page>
    <page/>
    <page>loose text<cg pos="50,260" flag="E10">E10A</cg></page>
  </cgalbum>
  <sceneplay width="140" height="105" thumbsize="0,105" exit="1,2,3,4,5,6,7,8">
    <page><cg pos="10,20" flag="SCENE01"/></page>
  </sceneplay>
</config>
)";

class LayoutConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&g_SystemData, 0, sizeof g_SystemData);
    g_TitleMenuPos = {};
    g_EndingPageCount = 0;
    g_TitleBgm.clear();
    g_CgModeBgm.clear();
    // A leftover row that is in no file. The size of two expected after loading shows that the
    // list is replaced and not added to.
    g_ChrPositions = {{'Z', 9}};
    g_ChlPositions.clear();
  }
  // Mount calls this too, so it has to work with no archive open, and the pointer is cleared to
  // prevent a second release.
  void TearDown() override {
    if (g_ScriptArchive) g_ScriptArchive->Release();
    g_ScriptArchive = nullptr;
  }
  // An empty config writes no file but also removes none, so the case without a file must come
  // before any that writes one to the same directory. A failed assertion here leaves only this
  // function, not the test that called it.
  void Mount(std::string_view config) {
    TearDown();
    if (!config.empty()) dir_.Write("config.xml", config);
    g_ScriptArchive = OpenDirArchive(dir_.Path().c_str());
    ASSERT_TRUE(g_ScriptArchive);
  }
  support::TempDir dir_;
};

TEST_F(LayoutConfigTest, ReadsEverySystemValue) {
  Mount(kFullConfig);
  support::AddFuzzSeed("layout_config", "full", kFullConfig);
  LoadSystemConfig();
  // The first name row wins, while for the title music below it is the last row that counts.
  EXPECT_STREQ(g_SystemData.familyName, "天野");
  EXPECT_STREQ(g_SystemData.givenName, "湊");
  EXPECT_EQ(g_TitleMenuPos.x, 520);
  EXPECT_EQ(g_TitleMenuPos.y, 260);
  EXPECT_EQ(g_EndingPageCount, 4);
  EXPECT_EQ(g_TitleBgm, "bgm02");  // the later title row wins, whatever its case
  EXPECT_EQ(g_CgModeBgm, "bgm05");
  ASSERT_EQ(g_ChrPositions.size(), 2u);
  EXPECT_EQ(g_ChrPositions[0].letter, '*');
  EXPECT_EQ(g_ChrPositions[0].x, 300);
  // Written as a small letter in the file: letters are stored upper-cased. Of a longer name such
  // as Cat only the first letter is kept.
  EXPECT_EQ(g_ChrPositions[1].letter, 'A');
  ASSERT_EQ(g_ChlPositions.size(), 2u);
  EXPECT_EQ(g_ChlPositions[1].letter, 'C');
  EXPECT_EQ(g_ChlPositions[1].x, 0);  // atoi of a word

  std::unique_ptr<XmlNode> root = LoadConfigXml();
  std::vector<BacklogFace> faces = ReadBacklogFaces(root.get());
  ASSERT_EQ(faces.size(), 2u);
  EXPECT_EQ(faces[0].letter, 'A');
  EXPECT_EQ(faces[0].number, 0);
  EXPECT_EQ(faces[1].letter, 'K');
  EXPECT_EQ(faces[1].number, 2);
}

TEST_F(LayoutConfigTest, ReadsBothGalleries) {
  Mount(kFullConfig);
  std::unique_ptr<XmlNode> root = LoadConfigXml();
  GalleryLayout album = ReadGalleryLayout(root.get(), "cgalbum");
  EXPECT_EQ(album.width, 150);
  EXPECT_EQ(album.height, 105);  // no number: the default stays
  EXPECT_EQ(album.thumbStepX, 160);
  EXPECT_EQ(album.thumbRowHeight, 110);
  EXPECT_EQ(album.exit.x, 700);
  // A button's eight numbers are position, size, then the normal and the hover picture's source,
  // so hoverY is the eighth, 500, and normalX of the next button is the fifth, 160.
  EXPECT_EQ(album.exit.hoverY, 500);
  EXPECT_EQ(album.next.normalX, 160);
  EXPECT_EQ(album.next.hoverX, 240);
  ASSERT_EQ(album.pages.size(), 3u);
  EXPECT_EQ(album.pages[0].childNodes, 2);
  EXPECT_EQ(album.pages[1].childNodes, 0);
  EXPECT_TRUE(album.pages[1].entries.empty());
  EXPECT_EQ(album.pages[2].childNodes, 2);  // the text counts as a child
  ASSERT_EQ(album.pages[0].entries.size(), 2u);
  EXPECT_EQ(album.pages[0].entries[0].x, 50);
  EXPECT_EQ(album.pages[0].entries[0].y, 60);
  EXPECT_EQ(album.pages[0].entries[0].flag, "B01");
  EXPECT_EQ(album.pages[0].entries[0].pictures, "B01A,B01B");

  // The section is found although its name is in the other case. It has no prev attribute, so that
  // button stays all zero.
  GalleryLayout replay = ReadGalleryLayout(root.get(), "SCENEPLAY");
  EXPECT_EQ(replay.exit.hoverY, 8);
  EXPECT_EQ(replay.prev.width, 0);
  ASSERT_EQ(replay.pages.size(), 1u);
  EXPECT_EQ(replay.pages[0].entries[0].flag, "SCENE01");
}

TEST_F(LayoutConfigTest, DamagedFilesKeepTheDefaults) {
  const struct {
    const char* name;
    const char* config;
  } cases[] = {
      {"no file", ""},
      {"malformed", "<config><system><name first="},
      {"no system", "<config/>"},
      {"empty elements", "<c><system><name/><title/><ending/><bgm/><chr/><chl><pos/></chl></system></c>"},
      {"unreadable numbers", "<c><system><title menu='x,y'/><ending credit=''/></system><cgalbum width='w'/></c>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework runs this once for the whole test, so it is repeated by hand to keep one
    // case's values out of the next.
    SetUp();
    Mount(c.config);
    LoadSystemConfig();
    EXPECT_STREQ(g_SystemData.familyName, "");
    EXPECT_EQ(g_TitleMenuPos.x, 0);
    EXPECT_EQ(g_EndingPageCount, 0);
    EXPECT_TRUE(g_TitleBgm.empty());
    std::unique_ptr<XmlNode> root = LoadConfigXml();
    // Called with whatever the load returned, even for a missing or malformed file, and must still
    // give the default size.
    GalleryLayout album = ReadGalleryLayout(root.get(), "cgalbum");
    EXPECT_EQ(album.width, 140);
    EXPECT_EQ(album.height, 105);
    EXPECT_TRUE(ReadBacklogFaces(root.get()).empty());
  }
}

TEST_F(LayoutConfigTest, LongNamesAreCutAtACharacterBoundary) {
  std::string name = "a";
  // Each added character takes two bytes, so 1 + 31 * 2 = 63 falls exactly between two characters.
  for (int i = 0; i < 40; ++i) name += "湊";  // 81 bytes; 63 end after a whole character
  Mount("<c><system><name first='" + name + "' last='x'/></system></c>");
  LoadSystemConfig();
  EXPECT_EQ(std::strlen(g_SystemData.familyName), 63u);
  EXPECT_EQ(std::string(g_SystemData.familyName), name.substr(0, 63));
  // Without the single-byte letter 31 characters take 62 bytes and the 63rd would be half of the
  // next one, so the cut moves back to 62.
  name = name.substr(1);  // now 63 bytes end inside a character
  Mount("<c><system><name first='" + name + "' last='x'/></system></c>");
  LoadSystemConfig();
  EXPECT_EQ(std::strlen(g_SystemData.familyName), 62u);
}

}  // namespace

/*
 * Runs picture composition, scene commits, fades and the CG viewer on a real view tree whose root
 * sends presented frames to a recording sink. The fixture builds a small screen with the scene
 * below it, opens a temporary folder as the script archive and resets the globals the scene code
 * reads, so a test has only to write the picture files it needs. The tests then compare archive
 * lookups, pixels of the work surface and background, frame counts and the corner pixel of the
 * presented copies. Composition draws into the work surface; a commit brings that picture to the
 * background and the screen. Since this state is global, TearDown has to undo what SetUp built.
 */
#include "script/scene_image.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/settings.h"
#include "app/shell_state.h"
#include "dxdraw/matrix.h"
#include "dxdraw/screen_surface.h"
#include "foundation/act.h"
#include "platform/input.h"
#include "platform/message_box.h"
#include "platform/present.h"
#include "script/game_state.h"
#include "script/scene_fill.h"
#include "script_image_fixture.h"
#include "support/input_feed.h"
#include "support/shell_frames.h"
#include "support/surface_builder.h"
#include "support/temp_dir.h"
#include "textscript/run_state.h"

namespace {

using script_test::Rgb;
using script_test::SolidBmp;

// A small screen keeps the recorded frames small; the scene's pictures are clipped to it.
constexpr int kScreenWidth = 80;
constexpr int kScreenHeight = 60;
// Colours are 0xRRGGBB, the form Rgb() returns, so they compare directly with the pixels read
// back.
constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

// The root of the view tree: counts the frames drawn, lets a test act before each, and sends
// what the screen presents to a recording sink instead of a window.
class RecordingRoot : public DrawGroup {
 public:
  // The count goes up before the hook runs, so the hook sees 1 for the first frame after a reset,
  // and whatever it sets is in place before that frame's views are drawn.
  void Draw(DrawContext* context) override {
    ++frames;
    if (beforeFrame) beforeFrame(frames);
    // Only the copy handed to the children names the sink; the caller's context keeps its own
    // window.
    DrawContext recorded = *context;
    recorded.window = &sink;
    DrawGroup::Draw(&recorded);
  }
  // Tests set this to 0 just before the action they measure, so it holds that action's frames and
  // not those of the setup.
  int frames = 0;
  std::function<void(int)> beforeFrame;
  platform::RecordingPresentSink sink;
};

// Walks the sibling chain. The fade tests use it to prove that no temporary sprite is left: the
// background layer must be back to its single child.
int ChildCount(const ssGroup* group) {
  int count = 0;
  for (ssView* child = group->GetFirstChild(); child; child = child->GetNext()) ++count;
  return count;
}

class SceneImageTest : public ::testing::Test {
 protected:
  // The live surface count is taken before the screen and scene surfaces exist, so that TearDown
  // can demand the same number once they are released.
  void SetUp() override {
    CreateMatrixStack(128);
    support::BeginShellFrames();
    live_ = DxDraw::g_LiveSurfaceCount;

    root_ = new RecordingRoot;
    auto* screen = new DxDraw::DxScreenSurface32();
    screen->Create(kScreenWidth, kScreenHeight);
    root_->AddChild(screen);
    g_RootGroup = root_;
    g_Screen = screen;
    // Needs g_Screen to be set already, because the scene group is added to it.
    BuildScene();

    archive_ = script_test::OpenRecordingArchive(dir_.Path());
    g_ScriptArchive = archive_;
    g_GameSettings.DisplaySpeed = 0;
    g_SkipMode = 0;
    g_ChrPositions.clear();
    g_ChlPositions.clear();
    feed_ = std::make_unique<support::InputFeed>(&clock_, 16);
    // One frame runs with the finished scene, then its copies and its count are dropped, so tests
    // start from zero.
    RunFrame();
    root_->sink.Clear();
    root_->frames = 0;
  }
  void TearDown() override {
    feed_.reset();
    // The sprite hangs below the scene group, so its image pointer is fetched before Destroy. The
    // fixture's own reference to the surface is released afterwards.
    DxDraw::DxSurface* background = g_BackgroundSprite->image;
    g_SceneGroup->Destroy();
    background->Release();
    g_WorkSurface->Release();
    g_SceneGroup = nullptr;
    g_BackgroundSprite = nullptr;
    g_WorkSurface = nullptr;
    for (auto*& layer : g_SceneLayers) layer = nullptr;
    root_->Destroy();
    g_RootGroup = nullptr;
    g_Screen = nullptr;
    g_ScriptArchive = nullptr;
    archive_->Release();
    support::EndShellFrames();
    FreeMatrixStack();
    g_SkipMode = 0;
    g_GameSettings.DisplaySpeed = 0;
    script_test::ClearImageHistory();
    // Fails when a test or the code it ran kept a surface reference, for example one held by a
    // sprite that outlived an exception.
    EXPECT_EQ(DxDraw::g_LiveSurfaceCount, live_);
  }

  // The scene as a run builds it: 24 layers, a black background and a black work surface.
  static void BuildScene() {
    g_SceneGroup = new DxDraw::DxDrawGroup;
    g_Screen->AddChild(g_SceneGroup);
    for (auto*& layer : g_SceneLayers) {
      layer = new DxDraw::DxDrawGroup;
      g_SceneGroup->AddChild(layer);
    }
    DxDraw::DxSurface* background = support::MakeSurface(32, 800, 600);
    g_BackgroundSprite = new DxDraw::DxSprite(background);
    g_SceneLayers[g_BackgroundLayer]->AddChild(g_BackgroundSprite);
    g_WorkSurface = support::MakeSurface(32, 800, 600);
    // 1 is the fade bit alone, with no picture pending. A commit in this state draws nothing, but
    // the first picture composed and committed after it takes the long fade.
    g_SceneChange = 1;
  }

  static std::uint32_t Work(int x, int y) { return Rgb(support::Pixel32(*g_WorkSurface, x, y)); }
  // Goes through the sprite on each call, so it reads whatever image the sprite holds at that
  // moment, even if a commit gave it another one.
  static std::uint32_t Background(int x, int y) { return Rgb(support::Pixel32(*g_BackgroundSprite->image, x, y)); }
  // The colour of (0, 0) in each presented copy, in order.
  std::vector<std::uint32_t> PresentedCorner() const {
    std::vector<std::uint32_t> corner;
    for (const auto& copy : root_->sink.Copies()) corner.push_back(Rgb(copy.pixels[0]));
    return corner;
  }
  // Empties the log after reading it, so each case of a table sees just its own lookups.
  std::vector<std::string> LookedUp() {
    std::vector<std::string> names = script_test::BaseNames(archive_->lookups);
    archive_->lookups.clear();
    return names;
  }

  platform::ManualClock clock_{1000};
  support::TempDir dir_;
  RecordingRoot* root_ = nullptr;
  script_test::RecordingArchive* archive_ = nullptr;
  std::unique_ptr<support::InputFeed> feed_;
  int live_ = 0;
};

using Names = std::vector<std::string>;

// A GRP name has 7 or 9 characters: a prefix of three, then one character per overlay position.
// The base is the prefix followed by zeros, and each position that is not '0' adds a name with
// just that character set: ABC1201 gives ABC0000, ABC1000, ABC0200 and ABC0001. Other lengths look
// up nothing. A character name is a letter and three pairs: A010203 gives the base H010000, then
// A000200 and A000003, and a pair of 00 gives no name.
TEST_F(SceneImageTest, PictureNamesAreLookedUpInTheirOrder) {
  // Only 'A' has a position, yet B000200 is still looked up: a letter without a position is not
  // skipped.
  g_ChrPositions = {{'A', 100}};
  struct Case {
    const char* what;
    std::function<void()> run;
    Names names;
  };
  const Case cases[] = {
      {"GRP base and one overlay", [] { ComposeGrpImage("ABC1000"); }, {"ABC0000", "ABC1000"}},
      {"GRP overlays at 3, 4 and 6", [] { ComposeGrpImage("ABC1201"); }, {"ABC0000", "ABC1000", "ABC0200", "ABC0001"}},
      {"GRP base only", [] { ComposeGrpImage("ABC0000"); }, {"ABC0000"}},
      {"GRP of 9, the ninth character", [] { ComposeGrpImage("ABC000001"); }, {"ABC000000", "ABC000001"}},
      {"GRP of 9, every position",
       [] { ComposeGrpImage("XY9ab0c0d"); },
       {"XY9000000", "XY9a00000", "XY90b0000", "XY9000c00", "XY900000d"}},
      {"GRP of another length", [] { ComposeGrpImage("ABC12"); }, {}},
      {"GRP of 8", [] { ComposeGrpImage("ABC10000"); }, {}},
      {"BLACK", [] { FadeToBlack(); }, {}},
      {"WHITE", [] { FadeToWhite(); }, {}},
      {"BLACK composed as a name", [] { ComposeGrpImage("BLACK"); }, {}},
      {"CHR with three pairs", [] { ComposeCharaImage("A010203", 3); }, {"H010000", "A000200", "A000003"}},
      {"CHR without a base", [] { ComposeCharaImage("B000200", 3); }, {"B000200"}},
      {"CHL, lower-case letter kept", [] { ComposeCharaImage("c000007", 4); }, {"c000007"}},
      {"CHL of nothing", [] { ComposeCharaImage("C000000", 4); }, {}},
  };
  platform::MessageBoxRecorder boxes;  // every picture is missing
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.run();
    EXPECT_EQ(LookedUp(), c.names);
  }
}

// The base is a PNG and is found at the third try, the overlay a BMP found at the fourth, which
// makes seven lookups. The overlay is drawn last, so the shared pixel is green.
TEST_F(SceneImageTest, APictureIsLookedUpWithEachExtensionUntilFound) {
  dir_.Write("ABC0000.png", support::SolidPng(1, 1, 0xFF0000));
  dir_.Write("ABC1000.bmp", SolidBmp(1, 1, kGreen));
  ComposeGrpImage("ABC1000");
  EXPECT_EQ(archive_->lookups, (Names{"ABC0000.jpg", "ABC0000.tif", "ABC0000.png", "ABC1000.jpg", "ABC1000.tif",
                                      "ABC1000.png", "ABC1000.bmp"}));
  EXPECT_EQ(Work(0, 0), kGreen);
  // Both are recorded as shown.
  EXPECT_TRUE(g_ImageHistory.Contains("ABC0000"));
  EXPECT_TRUE(g_ImageHistory.Contains("ABC1000"));
}

// ABC1203 has four parts: the red base, a green overlay of one pixel, a transparent blue one and
// the missing ABC0003. Four failed extensions for one name still give a single box. Pixel (3, 1)
// is the last one of the 4x2 base and (4, 0) lies just outside it.
TEST_F(SceneImageTest, AMissingOverlayShowsOneBoxAndTheRestIsComposed) {
  dir_.Write("ABC0000.bmp", SolidBmp(4, 2, kRed));
  dir_.Write("ABC1000.bmp", SolidBmp(1, 1, kGreen));
  dir_.Write("ABC0200.bmp", SolidBmp(4, 2, kBlue, 0));  // invisible: what lies below stays
  platform::MessageBoxRecorder boxes;
  ComposeGrpImage("ABC1203");
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].caption, "エラー");
  EXPECT_EQ(boxes.Boxes()[0].text, "GRP:画像ファイル ABC0003 がありません。");
  EXPECT_EQ(Work(0, 0), kGreen);
  EXPECT_EQ(Work(1, 0), kRed);
  EXPECT_EQ(Work(3, 1), kRed);
  EXPECT_EQ(Work(4, 0), 0u);  // the work surface is not cleared; it was black
}

// The second argument picks the command named in the text: 3 gives CHR and 4 gives CHL. Both names
// start with the pair 00, so no base is tried and each call shows one box.
TEST_F(SceneImageTest, MissingCharacterPicturesNameTheirCommand) {
  platform::MessageBoxRecorder boxes;
  ComposeCharaImage("A000200", 3);
  ComposeCharaImage("B000003", 4);
  std::vector<std::string> texts;
  for (const auto& box : boxes.Boxes()) texts.push_back(box.text);
  EXPECT_EQ(texts, (Names{"CHR:画像ファイル A000200 がありません。", "CHL:画像ファイル B000003 がありません。"}));
}

// Only names of seven characters are composed. H010000 exists so that a loader reading just the
// first pair of A0102 would paint red; the empty log and the black pixel show that the name is
// turned down before the archive is asked. The empty name leaves two spaces in its text.
TEST_F(SceneImageTest, ACharacterNameOfAnotherLengthComposesNothingAndIsReported) {
  dir_.Write("H010000.bmp", SolidBmp(1, 1, kRed));
  platform::MessageBoxRecorder boxes;
  for (const char* name : {"A0102", "A01020304", ""}) ComposeCharaImage(name, 3);
  ComposeCharaImage("A01", 4);
  EXPECT_EQ(archive_->lookups, Names{});
  std::vector<std::string> texts;
  for (const auto& box : boxes.Boxes()) texts.push_back(box.text);
  EXPECT_EQ(texts, (Names{"CHR:画像ファイル A0102 がありません。", "CHR:画像ファイル A01020304 がありません。",
                          "CHR:画像ファイル  がありません。", "CHL:画像ファイル A01 がありません。"}));
  EXPECT_EQ(Work(0, 0), 0u);
}

// The list is searched from the front without regard to case, and '*' matches any letter. With A
// at 100, '*' at 50 and B at 70, the letter B lands at 50 because '*' comes first; with B ahead of
// '*' it lands at 70. No match means 0. Opcode 3 reads the CHR list and opcode 4 the CHL list,
// with no fallback from one to the other.
TEST_F(SceneImageTest, CharacterPartsArePlacedByTheFirstMatchingPosition) {
  for (const char* name : {"A000200", "a000200", "B000200", "Z000200"}) dir_.Write(std::string(name) + ".bmp", SolidBmp(1, 1, kGreen));
  dir_.Write("A000003.bmp", SolidBmp(1, 1, kBlue));
  dir_.Write("H010000.bmp", SolidBmp(1, 1, kRed));
  struct Case {
    const char* name;
    int opcode;
    std::vector<CharaPosition> chr, chl;
    int x;
  };
  const Case cases[] = {
      {"A000200", 3, {{'A', 100}, {'*', 50}}, {}, 100},
      {"a000200", 3, {{'A', 100}, {'*', 50}}, {}, 100},
      {"B000200", 3, {{'A', 100}, {'*', 50}, {'B', 70}}, {}, 50},
      {"Z000200", 3, {{'A', 100}}, {}, 0},
      {"B000200", 3, {{'B', 70}, {'*', 50}}, {}, 70},
      {"A000200", 4, {{'A', 100}}, {{'A', 300}}, 300},
      {"A000200", 4, {{'A', 100}}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.x));
    // Black again, so a green pixel left by an earlier case cannot satisfy this one.
    g_WorkSurface->Fill(nullptr, 0, 255);
    g_ChrPositions = c.chr;
    g_ChlPositions = c.chl;
    ComposeCharaImage(c.name, c.opcode);
    EXPECT_EQ(Work(c.x, 0), kGreen);
  }
  // The base goes to the left edge, the parts to the letter's place, in that order.
  g_WorkSurface->Fill(nullptr, 0, 255);
  // With A at 0 all three pictures cover the same pixel, so blue on top shows that A000003 was
  // drawn last.
  g_ChrPositions = {{'A', 0}};
  ComposeCharaImage("A010203", 3);
  EXPECT_EQ(Work(0, 0), kBlue);
  // The surface is not cleared here: pixel 0 was blue, so red there proves that the base was drawn
  // again at the left edge while the parts moved to 1.
  g_ChrPositions = {{'A', 1}};
  ComposeCharaImage("A010203", 3);
  EXPECT_EQ(Work(0, 0), kRed);
  EXPECT_EQ(Work(1, 0), kBlue);
}

// A scene change of 2 is a picture alone and fades in 17 steps; 3 adds the fade bit and takes 129.
// Both need one more frame for the finished picture. Skip modes 1 and 2 and a display speed of 1
// cut the fade to that last frame.
TEST_F(SceneImageTest, ACommitCrossFadesInSeventeenOrAfterAFade129Frames) {
  struct Case {
    const char* what;
    int sceneChange, skip, displaySpeed;
    int frames;  // frame steps of the commit
  };
  const Case cases[] = {
      {"a picture", 2, 0, 0, 17 + 1},
      {"a picture after a fade", 3, 0, 0, 129 + 1},
      {"while skipping", 3, 1, 0, 1},
      {"while skipping with Shift", 2, 2, 0, 1},
      {"with fast graphics", 3, 0, 1, 1},
  };
  std::uint32_t colour = 0x204080;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Flips between 0xDFBF7F and 0x204080, so each case commits a colour that differs from the one
    // already on the background and a commit that did nothing would fail.
    colour ^= 0xFFFFFF;
    g_WorkSurface->Fill(nullptr, colour, 255);
    g_SceneChange = c.sceneChange;
    g_SkipMode = c.skip;
    g_GameSettings.DisplaySpeed = static_cast<std::uint8_t>(c.displaySpeed);
    root_->frames = 0;
    root_->sink.Clear();
    CommitSceneImage();
    EXPECT_EQ(root_->frames, c.frames);
    EXPECT_EQ(g_SceneChange, 0);
    EXPECT_EQ(Background(0, 0), colour);
    // Flags of 0 and a single child show that the blending used for the fade is gone from the
    // scene.
    EXPECT_EQ(g_BackgroundSprite->params.flags, 0u);
    EXPECT_EQ(ChildCount(g_SceneLayers[g_BackgroundLayer]), 1);
    // Every frame of the fade is shown, and the last one is the picture itself.
    std::vector<std::uint32_t> corner = PresentedCorner();
    ASSERT_EQ(corner.size(), static_cast<std::size_t>(c.frames));
    EXPECT_EQ(corner.back(), colour);
  }
}

// White rises over black, so the blue byte of the corner follows the level. Copy 0 is at level 0,
// copy 1 at 16, and copy 16, where 16·16 would be 256, is held at 255. That is still short of
// white, which is why copy 17, the picture itself, is needed.
TEST_F(SceneImageTest, TheCrossFadeRisesFromTheOldPictureAtItsLevels) {
  FillSceneNoFrame(0x000000);
  g_WorkSurface->Fill(nullptr, 0xFFFFFF, 255);
  g_SceneChange = kScenePictureBit;
  root_->sink.Clear();
  CommitSceneImage();
  std::vector<std::uint32_t> corner = PresentedCorner();
  ASSERT_EQ(corner.size(), 18u);
  EXPECT_EQ(corner[0], 0x000000u);  // level 0
  for (std::size_t i = 1; i < 17; ++i) {
    SCOPED_TRACE(i);
    EXPECT_GT(corner[i] & 0xFF, corner[i - 1] & 0xFF);
    EXPECT_LT(corner[i] & 0xFF, 0xFFu);  // level 16·i, last 255 of 256
  }
  EXPECT_EQ(corner[17], 0xFFFFFFu);
}

// The fade bit alone draws no frame and survives the commit. Once the picture bit joins it, the
// commit takes the long way, 129 + 1 frames, and clears both.
TEST_F(SceneImageTest, TheFadeBitStaysUntilAPictureIsCommitted) {
  g_SceneChange = kSceneFadeBit;
  CommitSceneImage();
  EXPECT_EQ(root_->frames, 0);
  EXPECT_EQ(g_SceneChange, kSceneFadeBit);
  g_SceneChange |= kScenePictureBit;
  CommitSceneImage();
  EXPECT_EQ(root_->frames, 130);
  EXPECT_EQ(g_SceneChange, 0);
  // The scene's build leaves the fade bit: its first picture fades in slowly.
  root_->frames = 0;
  FadeToWhite();
  EXPECT_EQ(g_SceneChange, kSceneFadeBit);
  g_SceneChange |= kScenePictureBit;
  g_WorkSurface->Fill(nullptr, kRed, 255);
  // FadeToWhite drew frames of its own, so the count starts again and 130 belongs to the commit
  // alone.
  root_->frames = 0;
  CommitSceneImage();
  EXPECT_EQ(root_->frames, 130);
}

TEST_F(SceneImageTest, FadesLeaveTheirColourOnTheBackgroundAndTheWorkSurface) {
  struct Case {
    const char* what;
    void (*fade)();
    std::uint32_t colour;
  };
  const Case cases[] = {{"black", FadeToBlack, 0x000000}, {"white", FadeToWhite, 0xFFFFFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FillSceneNoFrame(0x336699);
    RunFrame();
    root_->frames = 0;
    root_->sink.Clear();
    // Cleared first, so the fade bit checked below can only come from the fade.
    g_SceneChange = 0;
    c.fade();
    EXPECT_EQ(root_->frames, 129 + 1);
    EXPECT_EQ(g_SceneChange, kSceneFadeBit);
    EXPECT_EQ(Background(10, 10), c.colour);
    EXPECT_EQ(Work(10, 10), c.colour);
    EXPECT_EQ(g_BackgroundSprite->params.flags, 0u);
    EXPECT_EQ(ChildCount(g_SceneLayers[g_BackgroundLayer]), 1);
    // The first copy must still look like the old picture: 0x33, 0x66 and 0x99 for red, green and
    // blue, each within 1, because a blend at 255 of 256 can lose one step to rounding.
    std::vector<std::uint32_t> corner = PresentedCorner();
    ASSERT_EQ(corner.size(), 130u);
    // Black starts from the old picture at level 255 of 256, white from level 0 over it.
    for (int shift : {0, 8, 16}) EXPECT_NEAR(static_cast<int>(corner.front() >> shift & 0xFF), 0x336699 >> shift & 0xFF, 1);
    EXPECT_EQ(corner.back(), c.colour);
  }
}

// The request is raised before the fifth of the 17 fade frames, so the commit leaves by a
// ScriptException in mid-fade. The background must hold the new picture all the same, with no
// blending flags and no extra sprite.
TEST_F(SceneImageTest, AMenuRequestDuringACrossFadeStillShowsThePicture) {
  g_WorkSurface->Fill(nullptr, kBlue, 255);
  g_SceneChange = kScenePictureBit;
  root_->beforeFrame = [](int frame) {
    if (frame == 5) g_MenuRequest = 1;
  };
  EXPECT_THROW(CommitSceneImage(), ScriptException);
  EXPECT_EQ(Background(0, 0), kBlue);
  EXPECT_EQ(g_BackgroundSprite->params.flags, 0u);
  EXPECT_EQ(ChildCount(g_SceneLayers[g_BackgroundLayer]), 1);
}

// The request comes at frame 40 of 129. Unlike an interrupted commit, an interrupted fade to white
// leaves the old red picture on the background; only the sprite laid over it has to go.
TEST_F(SceneImageTest, AnExceptionDuringAFadeToWhiteRemovesItsSprite) {
  FillSceneNoFrame(kRed);
  root_->beforeFrame = [](int frame) {
    if (frame == 40) g_MenuRequest = 2;
  };
  EXPECT_THROW(FadeToWhite(), ScriptException);
  EXPECT_EQ(ChildCount(g_SceneLayers[g_BackgroundLayer]), 1);
  EXPECT_EQ(Background(0, 0), kRed);
}

// Button 0 ends the viewer with 1 and button 1 with 0. The red base fills the screen and the green
// overlay covers two pixels, so pixel 0 is green and pixel 2 red in the first copy.
TEST_F(SceneImageTest, TheCgViewerShowsThePictureUntilAClick) {
  dir_.Write("CGA000000.bmp", SolidBmp(800, 600, kRed));
  dir_.Write("CGA000001.bmp", SolidBmp(2, 1, kGreen));
  struct Case {
    int button;
    int result;
  };
  for (const Case& c : {Case{0, 1}, Case{1, 0}}) {
    SCOPED_TRACE(c.button);
    // The feed keeps counting across both cases, so the click is placed relative to the current
    // step and the viewer must return after exactly four more.
    int start = feed_->steps();
    feed_->Click(start + 4, c.button);
    root_->sink.Clear();
    EXPECT_EQ(ShowCgImage("CGA000001"), c.result);
    EXPECT_EQ(feed_->steps() - start, 4);
    EXPECT_EQ(ChildCount(g_Screen), 1);  // only the scene is left
    ASSERT_FALSE(root_->sink.Copies().empty());
    EXPECT_EQ(Rgb(root_->sink.Copies()[0].pixels[0]), kGreen);
    EXPECT_EQ(Rgb(root_->sink.Copies()[0].pixels[2]), kRed);
  }
  // The log was not cleared between the cases; the repeated pair of names shows that each call
  // loads its pictures anew.
  EXPECT_EQ(script_test::BaseNames(archive_->lookups), (Names{"CGA000000", "CGA000001", "CGA000000", "CGA000001"}));
}

// Missing pictures do not close the viewer: it goes on drawing until the request at frame 3 ends
// it with an exception, and its views are off the screen by then. The base and the overlay are
// each reported once.
TEST_F(SceneImageTest, TheCgViewerReportsMissingPicturesAndLeavesOnAnException) {
  platform::MessageBoxRecorder boxes;
  root_->beforeFrame = [](int frame) {
    if (frame == 3) g_MenuRequest = 1;
  };
  EXPECT_THROW(ShowCgImage("CGB1000"), ScriptException);
  EXPECT_EQ(ChildCount(g_Screen), 1);
  std::vector<std::string> texts;
  for (const auto& box : boxes.Boxes()) texts.push_back(box.text);
  EXPECT_EQ(texts, (Names{"CG-MODE:画像ファイル CGB0000 がありません。", "CG-MODE:画像ファイル CGB1000 がありません。"}));
}

}  // namespace

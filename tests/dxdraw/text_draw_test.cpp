/*
 * Draws single characters and strings into real surfaces and checks pen movement, wrapping,
 * scrolling, hook calls, layer order and final pixels. The fixture's font writes its outputs to a
 * log, so the tests can compare the exact sequence of glyph outputs as well as the pixels they
 * leave. Pen positions in the cursor are relative to its box, while logged and pixel positions are
 * relative to the surface. Hook calls are recorded only after a test calls RecordHooks, which has
 * to come before the drawing it wants to observe.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "dxdraw/surface.h"
#include "dxdraw/text_draw.h"
#include "support/box_font.h"

namespace {

using support::BoxFont;
using Output = BoxFont::Output;

// Reads the raw 32-bit word, whose top byte counts transparency: 0xFF000000 is fully transparent
// black and 0x00FF8000 is an opaque colour. It fits 32-bit surfaces only.
std::uint32_t Pixel(DxDraw::DxSurface& surface, int x, int y) {
  return *reinterpret_cast<std::uint32_t*>(surface.PixelAddress(x, y));
}

// One hook call with the pen position at that moment. The defaulted comparison lets whole call
// sequences be checked with a single EXPECT_EQ.
struct HookCall {
  int event;
  std::uint32_t code;
  int x, y;
  bool operator==(const HookCall&) const = default;
};

// A 32-bit surface, a box-glyph font with an output log and a cursor that draws with it.
struct TextFixture : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(surface.Create(200, 120));
    surface.Fill(nullptr, 0x000000, 0);  // transparent black
    // Emptied after the fill, so whatever a test later finds here comes from its own drawing.
    SetRectEmpty(surface.update);
    font = std::make_unique<BoxFont>(20, 16, BoxFont::Box{2, 3, 16, 14}, BoxFont::Box{1, 3, 8, 14}, 64, &log);
    cursor.Init();
    cursor.defaultFont = font.get();
    // With size and pitch both 20, this box holds five double-byte characters per line and three
    // lines.
    cursor.box = RECT{0, 0, 100, 60};
    cursor.size = 20;
    cursor.pitch = 20;
  }

  // Static, because the cursor takes a plain function; the fixture is recovered from hookArgument,
  // so RecordHooks has to set both fields.
  static int RecordingHook(TextCursor* cursor, DxDraw::DxSurface*, int event, std::uint32_t code) {
    auto* fixture = reinterpret_cast<TextFixture*>(cursor->hookArgument);
    fixture->calls.push_back({event, code, cursor->x, cursor->y});
    // The answer is 1 for the before event of skipCode, scrollAnswer for a scroll event and 0 for
    // other calls. Multiplying by the comparison turns the answer into 0 outside scroll events.
    return event == TEXT_EVENT_BEFORE && code == fixture->skipCode ? 1 : fixture->scrollAnswer * (event == TEXT_EVENT_SCROLL);
  }
  void RecordHooks() {
    cursor.hook = RecordingHook;
    cursor.hookArgument = reinterpret_cast<std::uintptr_t>(this);
  }

  DxDraw::DxSurface32 surface;
  // Declared before the font that is given its address, so it is destroyed after that font.
  std::vector<Output> log;
  std::unique_ptr<BoxFont> font;
  TextCursor cursor;
  std::vector<HookCall> calls;
  // Matches no code drawn here, so by default no character is skipped.
  std::uint32_t skipCode = 0xFFFFFFFF;
  int scrollAnswer = 0;
};

TEST(TextCursor, InitClearsAllButColourSizeAndPitch) {
  TextCursor cursor;
  // Fills the cursor with garbage first, so a field that Init left untouched would not read as
  // zero by luck.
  std::memset(&cursor, 0xCD, sizeof cursor);
  cursor.Init();
  EXPECT_EQ(cursor.textColour, 0xFFFFFFu);
  EXPECT_EQ(cursor.size, 16);
  EXPECT_EQ(cursor.pitch, 16);
  EXPECT_EQ(cursor.style, 0u);
  EXPECT_EQ(cursor.x, 0);
  EXPECT_EQ(cursor.hook, nullptr);
  EXPECT_EQ(cursor.textFont, nullptr);
  EXPECT_EQ(cursor.box, (RECT{0, 0, 0, 0}));
}

// The wrap is decided from the pen before drawing: 100 + 20 exceeds the box width of 100, so the
// pen goes to (0, 20) and the glyph is output there.
TEST_F(TextFixture, TheSixthDoubleByteCharacterWrapsBeforeItIsDrawn) {
  RecordHooks();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(DxDraw::PutChar(&surface, &cursor, 0x82A0), 1);
  std::vector<int> xs;
  for (const Output& o : log) xs.push_back(o.x);
  EXPECT_EQ(xs, (std::vector<int>{0, 20, 40, 60, 80, 0}));
  EXPECT_EQ(log.back().y, 20);
  // Sixth character: before (pen at 100), wrapped, drawn.
  std::vector<HookCall> last(calls.end() - 3, calls.end());
  EXPECT_EQ(last, (std::vector<HookCall>{{0, 0x82A0, 100, 0}, {2, 0x82A0, 0, 20}, {1, 0x82A0, 20, 20}}));
  // The first five characters make two calls each, before and after; the sixth adds a wrap call
  // between them, giving 13.
  EXPECT_EQ(calls.size(), 5u * 2 + 3);
}

// The half size is an integer division: size 17 advances 8 for 'A' and then 17 for the double-byte
// character, ending at 25.
TEST_F(TextFixture, SingleByteCharactersAdvanceByHalfTheSize) {
  struct Case {
    int size, advance;
  } cases[] = {{20, 10}, {17, 8}, {16, 8}};
  for (const Case& c : cases) {
    cursor.size = c.size;
    cursor.x = 0;
    DxDraw::PutChar(&surface, &cursor, 'A');
    EXPECT_EQ(cursor.x, c.advance) << c.size;
    DxDraw::PutChar(&surface, &cursor, 0x82A0);
    EXPECT_EQ(cursor.x, c.advance + c.size) << c.size;
  }
  // A single-byte character wraps only when its half cell does not fit.
  cursor.size = 20;
  // 90 + 10 reaches the edge exactly and still fits. The next 'A' would need 110, so it wraps, is
  // drawn at 0 and leaves the pen at 10.
  cursor.x = 90;
  DxDraw::PutChar(&surface, &cursor, 'A');
  EXPECT_EQ(cursor.x, 100);
  DxDraw::PutChar(&surface, &cursor, 'A');
  EXPECT_EQ(cursor.x, 10);
}

// The line feed only moves the pen to 40, below the last line. The scroll waits for the next
// character, so text ending in a line feed keeps its top line visible.
TEST_F(TextFixture, ALineFeedOnTheLastLineScrollsBeforeTheNextCharacter) {
  cursor.box = RECT{10, 5, 110, 45};  // two lines of 20
  // Each pixel stores its own coordinates, so after the scroll its value tells where it came from.
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 200; ++x) *reinterpret_cast<std::uint32_t*>(surface.PixelAddress(x, y)) = y << 8 | x;
  RecordHooks();
  cursor.y = 20;
  DxDraw::PutChar(&surface, &cursor, 10);
  EXPECT_EQ(cursor.y, 40);
  EXPECT_EQ(cursor.x, 0);
  EXPECT_EQ(calls.back(), (HookCall{3, 10, 0, 40}));
  EXPECT_EQ(Pixel(surface, 10, 5), (5u << 8 | 10));  // nothing moved yet

  DxDraw::PutChar(&surface, &cursor, ' ');  // a blank glyph: only the scroll shows
  EXPECT_EQ(cursor.y, 20);
  // The scroll hook gets code 0 and sees the pen still at 40, before it is pulled back to 20.
  EXPECT_EQ(calls[calls.size() - 2], (HookCall{4, 0, 0, 40}));
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 200; ++x) {
      bool inBox = x >= 10 && x < 110 && y >= 5 && y < 45;
      std::uint32_t expected = static_cast<std::uint32_t>(y << 8 | x);
      // Rows move up by one pitch: pixel (10, 5) now holds the value written at (10, 25), and rows
      // 25 to 44 become the cleared band.
      if (inBox && y < 25) expected = static_cast<std::uint32_t>((y + 20) << 8 | x);
      if (inBox && y >= 25) expected = 0xFF000000;  // the cleared band: transparent black
      ASSERT_EQ(Pixel(surface, x, y), expected) << x << "," << y;
    }
  EXPECT_EQ(surface.update, (RECT{10, 5, 110, 45}));
}

// A nonzero answer to the scroll event suppresses only the moving of pixels. The pen is still
// pulled back from 40 to 20 and rows 20 to 39 are still cleared.
TEST_F(TextFixture, AHookThatScrollsItselfStillGetsTheBandCleared) {
  cursor.box = RECT{0, 0, 100, 40};
  surface.Fill(nullptr, 0x123456, 255);
  RecordHooks();
  scrollAnswer = 1;
  cursor.y = 40;
  DxDraw::PutChar(&surface, &cursor, ' ');
  EXPECT_EQ(cursor.y, 20);
  EXPECT_EQ(Pixel(surface, 0, 0), 0x00123456u);   // not scrolled by the engine
  EXPECT_EQ(Pixel(surface, 0, 20), 0xFF000000u);  // band cleared
}

// One pitch above the bottom edge would be row 20, ten rows above the box top. The clearing is
// limited to rows 30 to 39, so pixels outside the box survive.
TEST_F(TextFixture, TheScrollBandNeverReachesAboveTheBox) {
  cursor.box = RECT{0, 30, 100, 40};  // shorter than the pitch
  surface.Fill(nullptr, 0x123456, 255);
  cursor.y = 10;
  DxDraw::PutChar(&surface, &cursor, ' ');
  for (int y = 0; y < 50; ++y)
    EXPECT_EQ(Pixel(surface, 5, y), y >= 30 && y < 40 ? 0xFF000000u : 0x00123456u) << y;
}

// A nonzero answer to the before event ends the character there: no output, no pen advance and no
// after call.
TEST_F(TextFixture, AHookSkipsACharacterEntirely) {
  RecordHooks();
  skipCode = 'B';
  DxDraw::PutChar(&surface, &cursor, 'B');
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(cursor.x, 0);
  EXPECT_EQ(calls, (std::vector<HookCall>{{0, 'B', 0, 0}}));
}

// The glyph is output at the eight neighbouring positions in the outline colour, and the centre
// output in the text colour is left out.
TEST_F(TextFixture, HollowDrawsOnlyTheOutline) {
  cursor.style = TEXT_HOLLOW;
  cursor.outlineColour = 0x0000FF;
  cursor.x = 10;
  cursor.y = 10;
  DxDraw::PutChar(&surface, &cursor, 0x82A0);
  std::vector<Output> expected;
  for (auto [dx, dy] : {std::pair{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}})
    expected.push_back({10 + dx, 10 + dy, "あ", 0x0000FF});
  EXPECT_EQ(log, expected);
}

// Later outputs cover earlier ones, so the order matters. The shadow sits at (1, 1) and gets its
// own ring of eight, making 1 + 8 + 8 + 1 = 18 outputs.
TEST_F(TextFixture, ShadowedOutlineDrawsTheShadowThenTheOutlineThenTheBody) {
  cursor.style = TEXT_SHADOW | TEXT_OUTLINE;
  cursor.shadowColour = 0x111111;
  cursor.outlineColour = 0x222222;
  cursor.textColour = 0x333333;
  DxDraw::PutChar(&surface, &cursor, 'A');
  const std::pair<int, int> around[] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
  std::vector<Output> expected{{1, 1, "A", 0x111111}};
  for (auto [dx, dy] : around) expected.push_back({1 + dx, 1 + dy, "A", 0x111111});
  for (auto [dx, dy] : around) expected.push_back({dx, dy, "A", 0x222222});
  expected.push_back({0, 0, "A", 0x333333});
  EXPECT_EQ(log, expected);
}

TEST_F(TextFixture, BoldAddsItsOffsetsToEveryLayer) {
  cursor.style = TEXT_BOLD | TEXT_SHADOW;
  cursor.shadowColour = 1;
  cursor.textColour = 3;
  DxDraw::PutChar(&surface, &cursor, 'A');
  EXPECT_EQ(log, (std::vector<Output>{{1, 1, "A", 1}, {2, 1, "A", 1}, {0, 0, "A", 3}, {1, 0, "A", 3}}));
  log.clear();
  cursor.x = 0;
  cursor.style = TEXT_BOLD | TEXT_SHADOW | TEXT_OUTLINE;
  cursor.outlineColour = 2;
  DxDraw::PutChar(&surface, &cursor, 'A');
  // Bold adds a copy one pixel to the right for single outputs, and a column of three on the right
  // of each ring. The shadow takes entries 0 to 11, the outline 12 to 22 and the body 23 and 24.
  ASSERT_EQ(log.size(), 1u + 8 + 3 + 8 + 3 + 2);
  EXPECT_EQ(log[9], (Output{3, 0, "A", 1}));
  EXPECT_EQ(log[11], (Output{3, 2, "A", 1}));
  EXPECT_EQ(log[20], (Output{2, -1, "A", 2}));
  EXPECT_EQ(log[22], (Output{2, 1, "A", 2}));
  EXPECT_EQ(log[24], (Output{1, 0, "A", 3}));
}

// The plain cell starts at box corner plus pen, (4 + 6, 6 + 4), and spans size 20 by pitch 24. An
// outline adds one pixel on each side, bold one on the right, a shadow one on the right and
// bottom; together they give {9, 9, 33, 36}.
TEST_F(TextFixture, UpdateRectangleCoversTheStyledCell) {
  struct Case {
    std::uint32_t style;
    std::uint32_t code;
    RECT expected;
  } cases[] = {
      {0, 0x82A0, {10, 10, 30, 34}},
      {0, 'A', {10, 10, 30, 34}},  // a whole size wide for single bytes too
      {TEXT_BOLD, 'A', {10, 10, 31, 34}},
      {TEXT_SHADOW, 'A', {10, 10, 31, 35}},
      {TEXT_BOLD | TEXT_SHADOW, 'A', {10, 10, 32, 35}},
      {TEXT_OUTLINE, 'A', {9, 9, 31, 35}},
      {TEXT_HOLLOW | TEXT_BOLD | TEXT_SHADOW, 'A', {9, 9, 33, 36}},
  };
  cursor.box = RECT{4, 6, 100, 100};
  cursor.pitch = 24;
  for (const Case& c : cases) {
    SetRectEmpty(surface.update);
    cursor.style = c.style;
    cursor.x = 6;
    cursor.y = 4;
    DxDraw::PutChar(&surface, &cursor, c.code);
    EXPECT_EQ(surface.update, c.expected) << c.style;
  }
}

TEST_F(TextFixture, PlainTextIsOpaqueInTheTextColour) {
  cursor.textColour = 0x0080FF;  // COLORREF: red FF, green 80
  DxDraw::PutChar(&surface, &cursor, 0x82A0);
  // The glyph box covers columns 2 to 17 and rows 3 to 16, so these two are its opposite corners
  // and the next two lie just outside it.
  EXPECT_EQ(Pixel(surface, 2, 3), 0x00FF8000u);
  EXPECT_EQ(Pixel(surface, 17, 16), 0x00FF8000u);
  EXPECT_EQ(Pixel(surface, 18, 3), 0xFF000000u);
  EXPECT_EQ(Pixel(surface, 2, 17), 0xFF000000u);
}

TEST_F(TextFixture, DrawStringStopsAtALeadByteBeforeTheEnd) {
  RecordHooks();
  cursor.hookParameter = 1;
  // The final 0x82 is a lead byte with only the terminator behind it, so it is dropped without a
  // hook call, and the result is still 1. The pen ends at 10 + 20 = 30.
  EXPECT_EQ(DxDraw::DrawString(&surface, &cursor, "Aあ\x82"), 1);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].text, "あ");
  std::vector<int> events;
  for (const HookCall& c : calls) events.push_back(c.event);
  EXPECT_EQ(events, (std::vector<int>{0, 1, 5, 0, 1, 5}));
  EXPECT_EQ(cursor.x, 30);
}

// Each font has its own log, so the logs show which one was used.
TEST_F(TextFixture, OwnFontWinsOverTheDefaultFont) {
  std::vector<Output> ownLog;
  BoxFont own(20, 16, BoxFont::Box{0, 0, 4, 4}, BoxFont::Box{0, 0, 2, 2}, 64, &ownLog);
  cursor.ownFont = &own;
  DxDraw::PutChar(&surface, &cursor, 'A');
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(ownLog.size(), 1u);
}

// Create was not called, so there are no pixels to draw into, and the result is 0 instead of the
// usual 1.
TEST(PutChar, ASurfaceWithoutPixelsGivesZero) {
  DxDraw::DxSurface32 surface;
  TextCursor cursor;
  cursor.Init();
  EXPECT_EQ(DxDraw::PutChar(&surface, &cursor, 'A'), 0);
}

TEST(PutChar, SixteenBitSurfacesGetOpaqueTextAndATransparentBand) {
  DxDraw::DxSurface16 surface;
  ASSERT_TRUE(surface.Create(40, 40));
  surface.Fill(nullptr, 0x1234, 1);
  BoxFont font(20, 16, BoxFont::Box{2, 3, 16, 14}, BoxFont::Box{1, 3, 8, 14});
  TextCursor cursor;
  cursor.Init();
  cursor.defaultFont = &font;
  cursor.box = RECT{0, 0, 40, 20};
  cursor.size = 20;
  cursor.pitch = 20;
  // Puts the pen below the 20-row box, so the character first scrolls, clearing rows 0 to 19, and
  // is then drawn on the line at 0.
  cursor.y = 20;
  cursor.textColour = 0x0000FF;
  DxDraw::PutChar(&surface, &cursor, 0x82A0);
  // Pixel would read four bytes, two pixels of this surface, hence a separate 16-bit reader. Here
  // bit 15 set means transparent.
  auto pixel = [&](int x, int y) { return *reinterpret_cast<std::uint16_t*>(surface.PixelAddress(x, y)); };
  EXPECT_EQ(pixel(2, 3), 0x7C00);  // red, bit 15 clear
  EXPECT_EQ(pixel(0, 0), 0x8000);  // the band was cleared to transparent black
  EXPECT_EQ(pixel(0, 30), 0x1234);  // outside the box
}

}  // namespace

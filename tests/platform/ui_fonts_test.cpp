#include "platform/ui_fonts.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdint>
#include <vector>

#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/ui_glyphs.h"
#include "platform/window.h"
#include "support/message_box_player.h"

namespace {

using Ranges = std::vector<std::uint16_t>;

// Code points as numbers, which the test's messages can print.
std::vector<std::uint32_t> Codes(const std::vector<char32_t>& characters) {
  return {characters.begin(), characters.end()};
}

bool Covers(const Ranges& ranges, char32_t c) {
  for (std::size_t i = 0; i + 1 < ranges.size(); i += 2)
    if (ranges[i] <= c && c <= ranges[i + 1]) return true;
  return false;
}

TEST(UiGlyphs, RangesJoinTheBaseWithEveryNotedCharacter) {
  // "♪" and "①" lie outside the Japanese ranges; a character beyond the basic plane has no
  // glyph in a 16-bit atlas and is left out.
  platform::NoteUiText(reinterpret_cast<const char*>(u8"♪①\U0002000B"));
  const std::uint16_t base[] = {0x20, 0x7E, 0x3000, 0x30FF, 0};
  Ranges ranges = platform::UiGlyphRanges(base);
  ASSERT_EQ(ranges.back(), 0);
  EXPECT_EQ(ranges.size() % 2, 1u);
  for (char32_t c : {U' ', U'~', U'あ', U'♪', U'①'}) EXPECT_TRUE(Covers(ranges, c)) << std::hex << static_cast<std::uint32_t>(c);
  for (char32_t c : {U'\x7F', U'\x1F', U'\U0002000B'}) EXPECT_FALSE(Covers(ranges, c)) << std::hex << static_cast<std::uint32_t>(c);
  // Ascending and never overlapping, so the atlas packs each glyph once.
  for (std::size_t i = 1; i + 1 < ranges.size(); ++i) EXPECT_LT(ranges[i - 1], ranges[i] + (i % 2 ? 1u : 0u));
}

TEST(UiGlyphs, OnlyANewCharacterMovesTheGeneration) {
  platform::UiText("abc");
  std::uint64_t generation = platform::UiGlyphGeneration();
  platform::UiText("cab");
  EXPECT_EQ(platform::UiGlyphGeneration(), generation);
  platform::UiText("髙");
  EXPECT_GT(platform::UiGlyphGeneration(), generation);
}

class UiFontsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = platform::Window::Create("test", 800, 600);
    ASSERT_TRUE(window_);
    window_->ShowFrame();
  }
  std::unique_ptr<platform::Window> window_;
};

TEST_F(UiFontsTest, ADialogsRareCharactersReachTheAtlasFromItsNextFrame) {
  // Characters of CP932 beyond the common Japanese ranges: NEC and IBM rows, symbols.
  const std::string rare = "♪①髙㈱∵";
  std::vector<std::vector<std::uint32_t>> missing;
  int frames = 0;
  platform::RunModalDialog(*window_, "名前", [&](platform::DialogUi& ui) {
    ui.Text(rare);
    ui.Button("∴(&A)");  // a caption, its access key marker dropped
    missing.push_back(Codes(platform::MissingUiGlyphs()));
    if (++frames == 3) ui.End(1);
  });
  ASSERT_EQ(missing.size(), 3u);
  EXPECT_EQ(missing[1], std::vector<std::uint32_t>{});
  EXPECT_EQ(missing[2], std::vector<std::uint32_t>{});
}

TEST_F(UiFontsTest, ListLinesAreInAFixedPitchFaceWithFullWidthTwiceHalfWidth) {
  std::vector<std::string> items{"ＡＢ", "ABCD"};
  int index = 0;
  float full = 0, half = 0;
  platform::RunModalDialog(*window_, "一覧", [&](platform::DialogUi& ui) {
    ui.ListBox("##list", items, index, 2);
    full = ImGui::CalcTextSize(platform::UiText("ＡＢ").c_str()).x;
    half = ImGui::CalcTextSize("ABCD").x;
    ui.End(0);
  });
  EXPECT_GT(half, 0);
  EXPECT_FLOAT_EQ(full, half);
}

TEST_F(UiFontsTest, ABoxOutsideAFrameShowsItsRareCharacters) {
  std::vector<std::uint32_t> missing{0};
  support::MessageBoxPlayer player({[&](const platform::MessageBoxView&) { missing = Codes(platform::MissingUiGlyphs()); },
                                    support::MessageBoxPlayer::Key(SDL_SCANCODE_RETURN)});
  platform::ShowMessageBox("確認", "「彅」と「〓」の名前で保存しますか？");
  EXPECT_EQ(missing, std::vector<std::uint32_t>{});
}

}  // namespace

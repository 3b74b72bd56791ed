/*
 * Checks how message text becomes the items that the message view draws. TextToDrawItems puts the
 * hero's names in for #1 and #2, reads Shift-JIS characters of one or two bytes and closes the
 * list with an end item; the column helpers then walk such a list in half-widths. The names come
 * from two global pointers that the fixture sets and clears.
 */
#include "msgview/draw_item.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Items = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// Pairs let a test compare the whole list at once. Only the low 32 bits of a value are kept,
// enough for character codes.
Items Convert(const char* text) {
  std::vector<DrawItem> items;
  TextToDrawItems(0, items, text);
  Items out;
  for (const DrawItem& item : items) out.emplace_back(item.type, static_cast<std::uint32_t>(item.value));
  return out;
}

Items Chars(std::initializer_list<std::uint32_t> codes) {
  Items out;
  for (std::uint32_t c : codes) out.emplace_back(DRAWITEM_CHAR, c);
  out.emplace_back(DRAWITEM_END, 0);
  return out;
}

class DrawItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    family = "山田";
    given = "太郎";
    // The globals point into the fixture's strings, so a test that changes a string must set its
    // pointer again, and TearDown clears both before the strings die.
    g_HeroFamilyName = family.c_str();
    g_HeroGivenName = given.c_str();
  }
  void TearDown() override {
    g_HeroFamilyName = nullptr;
    g_HeroGivenName = nullptr;
  }
  std::string family, given;
};

TEST_F(DrawItemTest, TextBecomesCharacterItems) {
  struct Case {
    const char* name;
    const char* text;
    Items items;
  };
  // A lead byte takes the next byte with it, high byte first: 0x81 0x23 is the one character
  // 0x8123, and its # starts no name.
  const Case cases[] = {
      {"plain text", "ab", Chars({'a', 'b'})},
      {"empty", "", Chars({})},
      {"double-byte", "あい", Chars({0x82A0, 0x82A2})},
      {"names then two characters", "#1#2あい", Chars({0x8E52, 0x9363, 0x91BE, 0x9859, 0x82A0, 0x82A2})},
      {"# before another byte", "#3", Chars({'#', '3'})},
      {"# at the end", "a#", Chars({'a', '#'})},
      {"a lone lead byte ends the text", "a\x82", Chars({'a'})},
      {"half-width kana are single bytes", "\xB1\xDD", Chars({0xB1, 0xDD})},
      {"a trail byte that looks like #", "\x81\x23" "1", Chars({0x8123, '1'})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Convert(c.text), c.items);
  }
}

TEST_F(DrawItemTest, NamesAreNotExpandedAgainAndAreBoundedWithoutANul) {
  // A second expansion would turn the inserted #2 into the given name.
  family = "#2";
  g_HeroFamilyName = family.c_str();
  EXPECT_EQ(Convert("#1"), Chars({'#', '2'}));

  std::string field(kHeroNameBytes, 'x');  // 64 bytes and no NUL inside the field
  field += "overrun";
  g_HeroGivenName = field.c_str();
  // 64 characters and the end item make 65; nothing of "overrun" is read.
  EXPECT_EQ(Convert("#2").size(), kHeroNameBytes + 1);
  g_HeroGivenName = nullptr;
  EXPECT_EQ(Convert("#2"), Chars({}));
}

TEST_F(DrawItemTest, AMessageFullOfLongNamesIsConvertedWhole) {
  std::string name;
  for (int i = 0; i < 31; ++i) name += "あ";
  // Each name is 31 two-byte characters and one single byte, so 32 items from 63 bytes; 200 names
  // and the end item make 6,401.
  name += "a";  // 63 bytes
  family = name;
  g_HeroFamilyName = family.c_str();
  std::string text;
  for (int i = 0; i < 200; ++i) text += "#1";
  std::vector<DrawItem> items;
  TextToDrawItems(0, items, text.c_str());
  EXPECT_EQ(items.size(), 200u * 32 + 1);
  EXPECT_EQ(items.back().type, DRAWITEM_END);
  EXPECT_EQ(ExpandHeroNames(text.c_str()).size(), 200u * 63);
}

TEST_F(DrawItemTest, ExpandingKeepsDoubleByteCharactersWhole) {
  EXPECT_EQ(ExpandHeroNames("#1は#2。#3"), "山田は太郎。#3");
  EXPECT_EQ(ExpandHeroNames("\x81#1"), "\x81#1");
}

TEST(DrawItem, AStringItemOwnsItsCopyAcrossMoves) {
  std::vector<DrawItem> items;
  items.push_back(DrawItem::String("voice"));
  // The old items are destroyed after each regrowth, so a move must hand the text over and not
  // leave it to be freed.
  for (int i = 0; i < 100; ++i) items.emplace_back(DRAWITEM_CHAR, 'a');  // regrowth moves the string item
  EXPECT_STREQ(reinterpret_cast<const char*>(items[0].value), "voice");
}

TEST(DrawItem, ColumnHelpersCountHalfWidths) {
  std::vector<DrawItem> items;
  TextToDrawItems(0, items, "aあb\ncd");
  const DrawItem* next = nullptr;
  // The characters take 1 + 2 + 1 columns, and next points past the newline.
  EXPECT_EQ(MeasureItemsToNewline(items.data(), &next), 4);
  EXPECT_EQ(next->value, 'c');
  EXPECT_EQ(SkipItemColumns(items.data(), 2)->value, 0x82A0u);  // "あ" does not fit in 1 column
  EXPECT_EQ(SkipItemColumns(items.data(), 3)->value, 'b');
}

}  // namespace

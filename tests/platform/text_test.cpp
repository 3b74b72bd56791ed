#include <gtest/gtest.h>

#include <cstring>

#include "platform/text.h"

TEST(Cp932, RoundTripsThroughUtf8IncludingTheNecRows) {
  struct Case {
    const char* cp932;
    const char* utf8;
  } cases[] = {
      {"データ", "\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF"},
      {"\x87\x40", "\xE2\x91\xA0"},  // circled one, an NEC row that "SHIFT_JIS" lacks
      {"\x81\x60", "\xEF\xBD\x9E"},  // wave dash as code page 932 maps it
      {"\xB1", "\xEF\xBD\xB1"},      // single-byte kana
      {"abc", "abc"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::Cp932ToUtf8(c.cp932), c.utf8) << c.utf8;
    EXPECT_EQ(platform::Utf8ToCp932(c.utf8), c.cp932) << c.utf8;
  }
}

TEST(Cp932, TextWithoutACp932FormIsRefused) {
  EXPECT_EQ(platform::Utf8ToCp932("\xF0\x9F\x98\x80"), std::nullopt);  // an emoji
  EXPECT_EQ(platform::Cp932ToUtf8("a\x81"), "a?");                   // a lead byte without its trail
}

TEST(CompareNoCaseAscii, FoldsOnlyAsciiLettersAndKeepsDoubleBytesWhole) {
  EXPECT_TRUE(platform::EqualsNoCaseAscii("Script/Data", "SCRIPT/data"));
  EXPECT_FALSE(platform::EqualsNoCaseAscii("ａ", "Ａ"));  // full-width forms are not folded
  // 0x83 0x61 and 0x83 0x41 are different characters even though the trail bytes look like a/A.
  EXPECT_FALSE(platform::EqualsNoCaseAscii("\x83\x61", "\x83\x41"));
  EXPECT_LT(platform::CompareNoCaseAscii("ab", "abc"), 0);
}

TEST(UpperCaseAscii, UpperCasesOnlyAsciiLettersOutsideDoubleBytes) {
  EXPECT_EQ(platform::UpperCaseAscii("voice_a01"), "VOICE_A01");
  EXPECT_EQ(platform::UpperCaseAscii("\x83\x61" "b"), "\x83\x61" "B");
  EXPECT_EQ(platform::UpperCaseAscii("a\x83"), "A\x83");  // a lone lead byte at the end
}

TEST(EqualsNoCaseUtf8, FoldsEveryAsciiLetterEvenAfterAMultiByteCharacter) {
  // "あ" is E3 81 82 in UTF-8; read as CP932, 0x82 would take the "b" as its trail byte.
  EXPECT_TRUE(platform::EqualsNoCaseUtf8("\xE3\x81\x82" "b.TXT", "\xE3\x81\x82" "B.txt"));
  EXPECT_FALSE(platform::EqualsNoCaseAscii("\xE3\x81\x82" "b", "\xE3\x81\x82" "B"));
  EXPECT_FALSE(platform::EqualsNoCaseUtf8("\xE3\x81\x82", "\xE3\x81\x83"));
  EXPECT_FALSE(platform::EqualsNoCaseUtf8("ab", "abc"));
}

TEST(CharBoundary, CutsBeforeAStraddlingDoubleByteCharacter) {
  EXPECT_EQ(platform::CharBoundaryPrefix("abあ", 3), 2u);
  EXPECT_EQ(platform::CharBoundaryPrefix("abあ", 4), 4u);
  char out[4];
  platform::CopyBounded(out, sizeof out, "aあb");
  EXPECT_STREQ(out, "aあ");
  platform::CopyBounded(out, 3, "aあ");
  EXPECT_STREQ(out, "a");
}

// Which byte of a run of lead-byte values is a lead byte depends on where the run starts; a
// trail byte may itself hold a lead-byte value or look like ASCII.
TEST(CharBoundary, PairsRunsOfLeadByteValuesFromWhereTheyStart) {
  struct Case {
    const char* text;
    std::size_t maxBytes;
    std::size_t prefix;
  };
  const Case cases[] = {
      {"\x81\x81\x81\x81x", 1, 0}, {"\x81\x81\x81\x81x", 2, 2}, {"\x81\x81\x81\x81x", 3, 2},
      {"\x81\x81\x81\x81x", 4, 4}, {"x\x81\x81\x81\x81", 4, 3},  {"x\x81\x81\x81\x81", 3, 3},
      {"\x81" "A\x81" "A", 3, 2},     {"\x81\x81" "AA", 3, 3},       {"\x81\\\x81\\", 3, 2},
      {"ab\x81", 5, 3},              {"ab\x81", 2, 2},               {"abc", 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::CharBoundaryPrefix(c.text, c.maxBytes), c.prefix) << c.text << " cut at " << c.maxBytes;
}

/*
 * Checks how ScannerState reads runs of word characters and digits and where each run stops. The
 * reading methods consume what they return, so the tests start the scanner again before trying
 * another method on the same text.
 */
#include <gtest/gtest.h>

#include <string>

#include "textscript/scanner.h"

namespace textscript_test {
namespace {

using TextScript::ScannerState;

TEST(Scanner, RunsStopAtTheFirstByteOutsideThem) {
  struct Case {
    std::string text;
    const char* word;   // ReadWordRun
    const char* upper;  // AppendWord
    const char* digits;  // ReadDigitRun
    int next;           // the character after the word
  };
  // High bytes stop a word and come back as unsigned values such as 0xC1. CR LF is seen as a
  // single line end, and 0 stands for the end of the text.
  const Case cases[] = {
      {"abcdefgh_ijklmnop@Q9 rest", "abcdefgh_ijklmnop@Q9", "ABCDEFGH_IJKLMNOP@Q9", "", ' '},
      {"x`y", "x", "X", "", '`'},
      {"Zz{", "Zz", "ZZ", "", '{'},
      {"az[AZ", "az", "AZ", "", '['},
      {"ab\xC1\xE1", "ab", "AB", "", 0xC1},  // high bytes whose low bits spell letters
      {"12345678901234567x", "12345678901234567x", "12345678901234567X", "12345678901234567", 0},
      {"9/", "9", "9", "9", '/'},
      {"exactly8", "exactly8", "EXACTLY8", "", 0},
      {"sixteen_letters_", "sixteen_letters_", "SIXTEEN_LETTERS_", "", 0},
      {std::string("abc\0def", 7), "abc", "ABC", "", 0},  // a NUL ends the text
      {"\r\nx", "", "", "", '\n'},
      {"", "", "", "", 0},
  };
  for (const Case& c : cases) {
    ScannerState s;
    s.Start(c.text);
    EXPECT_EQ(s.ReadWordRun(), c.word) << c.text;
    EXPECT_EQ(s.Peek(), c.next) << c.text;
    s.Start(c.text);
    // The prefix shows that AppendWord adds to the string and changes only its own letters to
    // upper case.
    std::string upper = "pre:";
    s.AppendWord(upper);
    EXPECT_EQ(upper, std::string("pre:") + c.upper) << c.text;
    s.Start(c.text);
    EXPECT_EQ(s.ReadDigitRun(), c.digits) << c.text;
  }
}

TEST(Scanner, ARunGoesOnFromThePushBackStackIntoTheText) {
  std::string text = "cd9 e";
  ScannerState s;
  s.Start(text);
  // The character pushed last is read first, so pushing b and then a puts "ab" in front of "cd9".
  s.PushBack('b');
  s.PushBack('a');
  EXPECT_EQ(s.ReadWordRun(), "abcd9");
  EXPECT_EQ(s.Read(), ' ');

  s.Start(text);
  s.PushBack('-');
  // A pushed-back character that is no word character ends the run at once and stays there for the
  // next Read.
  EXPECT_EQ(s.ReadWordRun(), "");
  EXPECT_EQ(s.Read(), '-');
  EXPECT_EQ(s.ReadDigitRun(), "");
  EXPECT_EQ(s.ReadWordRun(), "cd9");
}

}  // namespace
}  // namespace textscript_test

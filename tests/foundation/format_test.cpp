/*
 * Checks that FormatTextV returns the complete text, whether empty, 5,002 bytes long or made of
 * double-byte characters.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

#include "foundation/format.h"

namespace {

// FormatTextV takes a va_list, so this wrapper collects the arguments; the attribute lets the
// compiler check them against the format.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string text = FormatTextV(format, args);
  va_end(args);
  return text;
}

}  // namespace

TEST(FormatTextV, GivesTheWholeTextAtAnyLength) {
  const std::string longName(5000, 'a');
  struct Case {
    std::string got, want;
  } cases[] = {
      {Format("%s(%d): %s", "main.txt", 12, "ok"), "main.txt(12): ok"},
      {Format("[%s]", longName.c_str()), "[" + longName + "]"},
      {Format("%s", "\x83\x65\x83\x58\x83\x67"), "\x83\x65\x83\x58\x83\x67"},
      {Format("%s", ""), ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.got.size(), c.want.size());
    EXPECT_EQ(c.got, c.want);
  }
}

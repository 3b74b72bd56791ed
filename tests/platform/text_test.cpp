#include <gtest/gtest.h>

#include "platform/text.h"

TEST(Cp932, RoundTripsThroughUtf8) {
  std::string cp932 = "データ";
  ASSERT_EQ(cp932.size(), 6u);
  EXPECT_EQ(platform::Cp932ToUtf8(cp932), "\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF");
  EXPECT_EQ(platform::Utf8ToCp932("\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF"), cp932);
}

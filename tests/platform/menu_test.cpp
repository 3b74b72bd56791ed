/*
 * Builds a small nested menu and changes its items by command id, at whatever depth they sit, then
 * checks how captions become labels. Top-level entries are removed by position instead.
 */
#include "platform/menu.h"

#include <gtest/gtest.h>

#include "platform/text.h"

namespace {

using platform::Menu;
using platform::MenuItem;

Menu Sample() {
  MenuItem speed{0, "speed"};
  speed.children = {MenuItem{1, "a"}, MenuItem{2, "b"}, MenuItem{3, "c"}};
  MenuItem top{0, "top"};
  top.children = {speed, MenuItem{4, "&Exit"}};
  return Menu({top, MenuItem{0, "second"}});
}

TEST(Menu, RadioChecksGreyingCaptionsAndRemoval) {
  Menu menu = Sample();
  // Both ends of the id range are included; checking one item unchecks the others.
  EXPECT_TRUE(menu.CheckRadioItem(1, 3, 2));
  EXPECT_FALSE(menu.IsChecked(1));
  EXPECT_TRUE(menu.IsChecked(2));
  EXPECT_FALSE(menu.CheckRadioItem(1, 3, 9));  // no such item: the range is cleared
  EXPECT_FALSE(menu.IsChecked(2));
  EXPECT_TRUE(menu.EnableItem(4, false));
  EXPECT_FALSE(menu.IsEnabled(4));
  EXPECT_FALSE(menu.EnableItem(99, false));
  EXPECT_TRUE(menu.SetCaption(4, "Quit"));
  EXPECT_EQ(menu.Find(4)->caption, "Quit");
  // Id 0 belongs to headings without a command, so it finds none of them.
  EXPECT_EQ(menu.Find(0), nullptr);
  EXPECT_TRUE(menu.RemoveTop(1));
  // Only index 0 is left after the first removal.
  EXPECT_FALSE(menu.RemoveTop(1));
  EXPECT_EQ(menu.Top().size(), 1u);
}

TEST(Menu, LabelsDropTheAccessKeyMarker) {
  EXPECT_EQ(platform::MenuLabel("&Exit"), "Exit");
  EXPECT_EQ(platform::MenuLabel("A && B"), "A & B");
  EXPECT_EQ(platform::MenuLabel("ロードする(&L)"), platform::Cp932ToUtf8("ロードする(L)"));
}

}  // namespace

/*
 * Checks the value arithmetic of track bars and the logic of the settings and name dialogs, driven
 * by method calls instead of a window. A settings dialog is built from g_GameSettings and edits
 * its own copy; after PressOk, the matching Apply function writes that copy back, and for the
 * system settings it also marks what changed in g_SettingsDirty. The name dialog writes to
 * g_SystemData on OK without such a step. The fixture sets known settings and fonts and restores
 * the settings afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "app/settings.h"
#include "app/shell_state.h"
#include "platform/font_catalog.h"
#include "script/game_state.h"
#include "script/name_dialog.h"
#include "script/sound_settings_dialog.h"
#include "script/system_settings_dialog.h"
#include "script/track_bar.h"

namespace {

TEST(TrackBar, StepsPagesAndEndsOfBothKinds) {
  // The fields are lowest value, highest value, page step and direction. With true, moving up
  // raises the value and position 55 reads as 255 - 55 = 200; with false, up lowers it and the
  // position is the value. Results stay in range: 250 + 16 gives 255, and 5 - 10 gives 0.
  const TrackRange colour{0, 255, 16, true}, volume{0, 100, 10, false};
  const struct {
    TrackRange range;
    int value;
    TrackAction action;
    int position, expected;
  } cases[] = {
      {colour, 100, TrackAction::kLineUp, 0, 101},   {colour, 100, TrackAction::kLineDown, 0, 99},
      {colour, 250, TrackAction::kPageUp, 0, 255},   {colour, 10, TrackAction::kPageDown, 0, 0},
      {colour, 0, TrackAction::kPosition, 55, 200},  {colour, 9, TrackAction::kTop, 0, 255},
      {colour, 9, TrackAction::kBottom, 0, 0},       {colour, 255, TrackAction::kLineUp, 0, 255},
      {volume, 50, TrackAction::kLineUp, 0, 49},     {volume, 50, TrackAction::kLineDown, 0, 51},
      {volume, 5, TrackAction::kPageUp, 0, 0},       {volume, 95, TrackAction::kPageDown, 0, 100},
      {volume, 0, TrackAction::kPosition, 37, 37},   {volume, 40, TrackAction::kTop, 0, 0},
      {volume, 40, TrackAction::kBottom, 0, 100},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TrackValue(c.range, c.value, c.action, c.position), c.expected)
        << c.value << " action " << static_cast<int>(c.action);
}

class SettingsDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = g_GameSettings;
    g_GameSettings.FullScreen = 0;
    g_GameSettings.DisplaySpeed = 0;
    g_GameSettings.TextSkip1 = 1;
    g_GameSettings.TextSkip2 = 0;
    g_GameSettings.FontName = "IPAGothic";
    // Four different values, so a bar tied to the wrong colour byte would show.
    std::uint8_t colour[4] = {1, 2, 3, 4};
    std::copy(colour, colour + 4, g_GameSettings.BaseColor);
    g_FontNames = {"ＭＳ 明朝", "IPAGothic", "IPAMincho"};
    g_SettingsDirty = 0;
  }
  void TearDown() override {
    g_GameSettings = saved_;
    g_FontNames.clear();
    g_SettingsDirty = 0;
  }
  GameSettings saved_;
};

// The font sits at index 1 of the fixture's list, and a page up moves bar 0 from 1 to 1 + 16 = 17.
// The colour reaches the settings, but the expected dirty bits name only speed, text skip and
// font.
TEST_F(SettingsDialogsTest, SystemSettingsApplyWhatChangedWithItsDirtyBits) {
  SystemSettingsDialog dialog(g_GameSettings);
  EXPECT_EQ(dialog.fontIndex, 1);
  EXPECT_EQ(dialog.BarValue(0), 1);
  dialog.MoveBar(0, TrackAction::kPageUp);
  EXPECT_EQ(dialog.BarValue(0), 17);
  dialog.displaySpeed = 1;
  dialog.textSkip2 = true;
  dialog.fontIndex = 2;
  dialog.PressOk();
  ASSERT_EQ(dialog.Result(), 1);
  ApplySystemSettings(dialog.Copy());
  EXPECT_EQ(g_SettingsDirty, kDirtyGraphicsSpeed | kDirtyTextSkip2 | kDirtyFont);
  EXPECT_EQ(g_GameSettings.FontName, "IPAMincho");
  EXPECT_EQ(g_GameSettings.BaseColor[0], 17);
  EXPECT_EQ(g_GameSettings.DisplaySpeed, 1);

  g_SettingsDirty = 0;
  // Built from the settings just applied, so nothing differs and no bit may be set.
  SystemSettingsDialog same(g_GameSettings);
  same.PressOk();
  ApplySystemSettings(same.Copy());
  EXPECT_EQ(g_SettingsDirty, 0u);
}

TEST_F(SettingsDialogsTest, AnUnknownFontFallsBackAndDefaultSetsTheColour) {
  g_GameSettings.FontName = "Nothing Such";
  SystemSettingsDialog dialog(g_GameSettings);
  EXPECT_EQ(dialog.fontIndex, 0);  // "ＭＳ 明朝"
  dialog.PressDefault();
  for (int bar = 0; bar < 4; ++bar) EXPECT_EQ(dialog.BarValue(bar), kDefaultBaseColor[bar]);
  // With no selection, OK yields the first font of the list and not the unknown name.
  dialog.fontIndex = -1;
  dialog.PressOk();
  EXPECT_EQ(dialog.Copy().FontName, "ＭＳ 明朝");
  SystemSettingsDialog cancelled(g_GameSettings);
  cancelled.PressCancel();
  EXPECT_EQ(cancelled.Result(), -1);
}

// The list comes from the platform's font catalog here, not from the fixture. The chosen entry may
// bear another name than the setting, so the font file paths are compared.
TEST_F(SettingsDialogsTest, ANameTheListLacksSelectsTheFaceItIsDrawnIn) {
  g_FontNames = platform::JapaneseFixedPitchFontNames();
  std::optional<platform::FontFile> gothic = platform::FindFontFile("ＭＳ ゴシック");
  ASSERT_TRUE(gothic);
  g_GameSettings.FontName = "ＭＳ ゴシック";
  SystemSettingsDialog dialog(g_GameSettings);
  ASSERT_GE(dialog.fontIndex, 0);
  EXPECT_EQ(platform::FindFontFile(dialog.Fonts()[dialog.fontIndex])->path, gothic->path);
}

TEST_F(SettingsDialogsTest, SoundSettingsKeepTheSwitchesAndVolumesOfTheCopy) {
  g_GameSettings.EnableVoice = 1;
  g_GameSettings.VoiceVolume = 80;
  SoundSettingsDialog dialog(g_GameSettings);
  // Bar 2 is the voice volume and bar 1 the music volume. On a volume bar, page down adds 10, up
  // to 100, which the last check works out from the saved settings.
  dialog.MoveBar(2, TrackAction::kPosition, 0);
  dialog.MoveBar(1, TrackAction::kPageDown);
  dialog.enableVoice = 0;
  EXPECT_EQ(g_GameSettings.VoiceVolume, 80);  // only the copy moves before OK
  dialog.PressOk();
  ApplySoundSettings(dialog.Copy());
  EXPECT_EQ(g_GameSettings.VoiceVolume, 0);
  EXPECT_EQ(g_GameSettings.EnableVoice, 0);
  EXPECT_EQ(g_GameSettings.BgmVolume, std::min(100, saved_.BgmVolume + 10));
}

// OK with an empty given name leaves the dialog open, and the same dialog then accepts both names.
// The fixture does not save g_SystemData, so the test sets both names before opening it.
TEST_F(SettingsDialogsTest, TheNameDialogNeedsBothNames) {
  std::strcpy(g_SystemData.familyName, "天野");
  std::strcpy(g_SystemData.givenName, "湊");
  NameDialog dialog;
  EXPECT_EQ(dialog.familyName, "天野");
  dialog.givenName.clear();
  dialog.PressOk();
  EXPECT_FALSE(dialog.Ended());
  dialog.givenName = "葵";
  dialog.familyName = "月島";
  dialog.PressOk();
  EXPECT_EQ(dialog.Result(), 1);
  EXPECT_STREQ(g_SystemData.familyName, "月島");
  EXPECT_STREQ(g_SystemData.givenName, "葵");
}

TEST_F(SettingsDialogsTest, TheNameDialogKeepsALongerNameItWasOpenedWith) {
  // The 8-byte limit is for typing; a default name of config.xml may be longer.
  std::strcpy(g_SystemData.familyName, "五十嵐川");
  // At two bytes a character these five take 10, over the limit of 8, while the four above take
  // exactly 8. OK must store both uncut.
  std::strcpy(g_SystemData.givenName, "一二三四五");
  NameDialog dialog;
  EXPECT_EQ(dialog.familyName, "五十嵐川");
  dialog.PressOk();
  EXPECT_EQ(dialog.Result(), 1);
  EXPECT_STREQ(g_SystemData.familyName, "五十嵐川");
  EXPECT_STREQ(g_SystemData.givenName, "一二三四五");
}

}  // namespace

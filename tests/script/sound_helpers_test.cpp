/*
 * Drives the sound helpers against a fake audio device and real encoded tones, then reads the
 * outcome back from the stream slots. The fixture writes the tones to a temporary folder, opens it
 * as the global archive and resets the settings, skip mode, input and channel records that the
 * helpers consult. Channel 0 carries music, 1 and 2 carry effects, and 3 carries the voice. A
 * stream id that stays the same means the sound went on, and a new id means it was started again.
 * The text speed tests at the end need none of this and work on two global speeds alone.
 */
#include "script/sound_helpers.h"

#include <gtest/gtest.h>

#include "foundation/exception.h"

#include <string>

#include "app/input_state.h"
#include "app/settings.h"
#include "app/shell_state.h"
#include "archive/archive.h"
#include "platform/audio_fake.h"
#include "script/game_state.h"
#include "script/sound_settings_dialog.h"
#include "sound/sound.h"
#include "sound/stream_slot.h"
#include "support/ogg_writer.h"
#include "support/temp_dir.h"

namespace {

class SoundHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A second of tone is plenty: the fake device never moves a play cursor by itself.
    std::string ogg = support::EncodeOggVorbis(2, 22050, support::MakeTone(2, 22050, 22050, 440, 8000));
    for (const char* name : {"bgm/TITLE.ogg", "bgm/BATTLE.ogg", "voice/V001.ogg", "voice/V002.ogg", "se/DOOR.ogg"})
      dir_.Write(name, ogg);
    // The archive has to be in place before a play call, because the helpers find their files
    // through this global.
    g_SoundArchive = OpenDirArchive(dir_.Path().c_str());
    ASSERT_NE(g_SoundArchive, nullptr);
    SoundConfig config;
    config.streamSize = 1;
    ASSERT_EQ(InitSound(config), 0);
    // These globals outlive a test, so each one is put back to a known state: all switches on, all
    // volumes 100, nothing skipped or held.
    g_GameSettings.EnableBgm = g_GameSettings.EnableSe = g_GameSettings.EnableVoice = 1;
    g_GameSettings.BgmVolume = g_GameSettings.SeVolume = g_GameSettings.VoiceVolume = 100;
    g_SkipMode = 0;
    g_Input = InputState{};
    for (SoundChannel& channel : g_SoundChannels) channel = SoundChannel{};
  }
  void TearDown() override {
    // Streams are stopped while the engine and the archive still exist. The archive is released
    // before dir_, a member of the fixture, is destroyed.
    for (int channel = 0; channel < 4; ++channel) StopStreamSlot(channel);
    ShutdownSound();
    g_SoundArchive->Release();
    g_SoundArchive = nullptr;
    g_SkipMode = 0;
    g_Input = InputState{};
  }

  // The id is looked up anew at each call, so this reports on whatever stream the channel holds
  // now, not on one started earlier.
  static bool Playing(int channel) { return GetStreamState(GetStreamId(channel)) == 1; }
  // The attenuation the channel's stream plays at.
  static std::int32_t Attenuation(int channel) {
    const StreamSlot& slot = g_StreamSlots[channel];
    // Real attenuations here are zero or negative, so 1 for a channel without a buffer can't match
    // an expected value by accident.
    return slot.buffer ? slot.buffer->GetVolume() : 1;
  }

  platform::FakeAudioBackend backend_;
  support::TempDir dir_;
};

TEST_F(SoundHelpersTest, EachChannelPlaysAtItsSettingsVolume) {
  struct Case {
    const char* name;
    int channel;
    int setting;
    bool on;
    std::uint32_t volume;   // game scale, as the channel record keeps it (music and voice)
    std::int32_t attenuation;
  };
  // The numbers fit a truncated scale of 255: a voice at 50 gives 50 * 255 / 100 = 127, while
  // music and effects get a tenth of that, so 40 gives 10 and 3 gives 0. The attenuation then fits
  // 1000 * log10(volume / 255), cut toward zero: 25 gives -1008, 10 gives -1406 and 127 gives
  // -302. Volume 0 is the floor, -10000.
  const Case cases[] = {
      {"music 100", 0, 100, true, 25, -1008},
      {"music 40", 0, 40, true, 10, -1406},
      {"music switched off", 0, 100, false, 0, -10000},
      {"voice 100", 3, 100, true, 255, 0},
      {"voice 50", 3, 50, true, 127, -302},
      {"effect 100", 1, 100, true, 25, -1008},
      {"effect 3", 2, 3, true, 0, -10000},
      {"effect switched off", 2, 100, false, 0, -10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without the stop and the cleared record, the second music case would find "TITLE" already
    // playing and let it go on instead of starting it at the new volume.
    StopStreamSlot(c.channel);
    g_SoundChannels[c.channel] = SoundChannel{};
    // References let one loop body set whichever switch and volume belong to the channel. Both
    // effect channels share one pair.
    std::uint8_t& enable = c.channel == 0 ? g_GameSettings.EnableBgm : c.channel == 3 ? g_GameSettings.EnableVoice
                                                                                    : g_GameSettings.EnableSe;
    std::uint8_t& volume = c.channel == 0 ? g_GameSettings.BgmVolume : c.channel == 3 ? g_GameSettings.VoiceVolume
                                                                                    : g_GameSettings.SeVolume;
    enable = c.on;
    volume = static_cast<std::uint8_t>(c.setting);
    if (c.channel == 0) {
      PlayBgmOrVoice(0, "TITLE", 0);
    } else if (c.channel == 3) {
      PlayBgmOrVoice(3, "V001", 1);
    } else {
      PlaySe(c.channel, "DOOR", 0);
    }
    // Holds for the switched-off cases too: music and effects with their switch off still run,
    // only at the floor. A voice behaves differently and has its own test below.
    ASSERT_TRUE(Playing(c.channel));
    EXPECT_EQ(Attenuation(c.channel), c.attenuation);
    if (c.channel == 0 || c.channel == 3) {
      EXPECT_EQ(g_SoundChannels[c.channel].volume, c.volume);
    }
    enable = 1;
    volume = 100;
  }
  EXPECT_EQ(g_SoundChannels[1].name, "");  // effects keep no record
}

TEST_F(SoundHelpersTest, TheSameMusicGoesOnAndAnotherReplacesIt) {
  PlayBgmOrVoice(0, "TITLE", 0);
  int first = GetStreamId(0);
  ASSERT_TRUE(Playing(0));
  EXPECT_EQ(g_SoundChannels[0].name, "TITLE");
  // Names are compared without regard to case, so this counts as the music already playing.
  PlayBgmOrVoice(0, "title", 0);
  EXPECT_EQ(GetStreamId(0), first);
  PlayBgmOrVoice(0, "TITLE", 1);
  EXPECT_EQ(GetStreamId(0), first);
  EXPECT_TRUE(g_StreamSlots[0].flags & kStreamLoop);

  PlayBgmOrVoice(0, "BATTLE", 0);
  EXPECT_NE(GetStreamId(0), first);
  EXPECT_TRUE(Playing(0));
  EXPECT_EQ(g_SoundChannels[0].name, "BATTLE");

  // Stopped music of the same name starts again.
  StopStreamSlot(0);
  PlayBgmOrVoice(0, "BATTLE", 0);
  EXPECT_TRUE(Playing(0));
}

TEST_F(SoundHelpersTest, NoVoiceStartsWhileSkippingOrHoldingAndTheOldOneStops) {
  struct Case {
    const char* name;
    int skip;
    std::uint32_t held;
  };
  const Case cases[] = {
      {"skipping", 1, 0},
      {"skipping while Shift is held", 2, 0},
      {"left Shift", 0, INPUT_SHIFT_L},
      {"right Shift", 0, INPUT_SHIFT_R},
      {"right button", 0, INPUT_MOUSE_R},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Skip mode and held keys are cleared first, since otherwise V001 could not start and there
    // would be nothing to stop.
    g_SkipMode = 0;
    g_Input.held = 0;
    PlayBgmOrVoice(3, "V001", 0);
    ASSERT_TRUE(Playing(3));
    g_SkipMode = c.skip;
    g_Input.held = c.held;
    // A different name, so the call has to do half its work: end V001, yet not begin V002.
    PlayBgmOrVoice(3, "V002", 0);
    EXPECT_FALSE(Playing(3));
    // The same voice again is no exception: the held voice is stopped all the same.
    g_SkipMode = 0;
    g_Input.held = 0;
    PlayBgmOrVoice(3, "V001", 0);
    g_SkipMode = c.skip;
    g_Input.held = c.held;
    PlayBgmOrVoice(3, "V001", 0);
    EXPECT_FALSE(Playing(3));
  }
  // Forced, the voice plays even while skipping.
  g_SkipMode = 1;
  // The right button from the last case is still held here, so the forced call overrides the held
  // input as well as skip mode.
  PlayBgmOrVoice(3, "V002", 1);
  EXPECT_TRUE(Playing(3));
  // For a voice the last argument means force, not loop.
  EXPECT_FALSE(g_StreamSlots[3].flags & kStreamLoop);
}

// Unforced, the same voice begins again under a new id. Forced, it keeps its stream if the name
// matches, again without regard to case.
TEST_F(SoundHelpersTest, AVoiceRestartsUnlessForcedToGoOn) {
  PlayBgmOrVoice(3, "V001", 0);
  int first = GetStreamId(3);
  PlayBgmOrVoice(3, "V001", 0);
  EXPECT_NE(GetStreamId(3), first);
  int second = GetStreamId(3);
  PlayBgmOrVoice(3, "v001", 1);
  EXPECT_EQ(GetStreamId(3), second);
}

TEST_F(SoundHelpersTest, WithVoicesSwitchedOffAVoiceOnlyStopsTheOnePlaying) {
  PlayBgmOrVoice(3, "V001", 0);
  ASSERT_TRUE(Playing(3));
  g_GameSettings.EnableVoice = 0;
  // Even a forced call can't get past the switch. It stops V001 but starts nothing, and so the
  // record keeps the old name.
  PlayBgmOrVoice(3, "V002", 1);
  EXPECT_FALSE(Playing(3));
  EXPECT_EQ(g_SoundChannels[3].name, "V001");
}

TEST_F(SoundHelpersTest, EffectsRestartEachTimeAndLoopWhenAsked) {
  PlaySe(1, "DOOR", 1);
  int first = GetStreamId(1);
  ASSERT_TRUE(Playing(1));
  EXPECT_TRUE(g_StreamSlots[1].flags & kStreamLoop);
  // An effect has no "already playing" rule: the same name replaces the looping stream, and the
  // loop flag follows the new call's argument.
  PlaySe(1, "DOOR", 0);
  EXPECT_NE(GetStreamId(1), first);
  EXPECT_TRUE(Playing(1));
  EXPECT_FALSE(g_StreamSlots[1].flags & kStreamLoop);
}

TEST_F(SoundHelpersTest, AMissingSoundPlaysNothingAndSaysSo) {
  // The helper adds ".ogg" to the name itself, as the debug text shows. Failure is reported as -1,
  // and valid ids are zero or more.
  EXPECT_EQ(PlayStreamFile("bgm/NONE", g_SoundArchive, 0, 1, 4096, 0, 0), -1);
  EXPECT_STREQ(g_DebugText, "Sound: cannot play 'bgm/NONE.ogg'\n");
  PlayBgmOrVoice(0, "NONE", 0);
  EXPECT_FALSE(Playing(0));
  // The failures before this leave the engine usable: a file that exists still gets a stream.
  EXPECT_GE(PlayStreamFile("bgm/TITLE", g_SoundArchive, 0, 1, 4096, 0, 0), 0);
}

TEST_F(SoundHelpersTest, ApplyingAVolumeSilencesOrRestoresWithoutStopping) {
  PlayBgmOrVoice(0, "TITLE", 0);
  PlayBgmOrVoice(3, "V001", 1);
  PlaySe(1, "DOOR", 1);
  PlaySe(2, "DOOR", 1);
  ApplyBgmVolume(0);
  ApplyVoiceVolume(0);
  ApplySeVolume(0);
  for (int channel = 0; channel < 4; ++channel) {
    SCOPED_TRACE(channel);
    EXPECT_TRUE(Playing(channel));
    EXPECT_EQ(Attenuation(channel), -10000);
  }
  // The setting changes while the effects are silenced. The next apply reads it afresh, so both
  // effect channels come back at 40 (-1406) and not at the old 100.
  g_GameSettings.SeVolume = 40;
  ApplyBgmVolume(1);
  ApplyVoiceVolume(1);
  ApplySeVolume(1);
  EXPECT_EQ(Attenuation(0), -1008);
  EXPECT_EQ(Attenuation(3), 0);
  EXPECT_EQ(Attenuation(1), -1406);
  EXPECT_EQ(Attenuation(2), -1406);
  // A switch that is off wins over on.
  g_GameSettings.EnableBgm = 0;
  ApplyBgmVolume(1);
  EXPECT_EQ(Attenuation(0), -10000);
}

// The sound settings dialog hears its bars at once, whatever the switches say; a cancel puts every
// channel back through the switches.
TEST_F(SoundHelpersTest, TheSoundDialogsBarsAreHeardAtOnceAndACancelRestoresThem) {
  g_GameSettings.EnableBgm = 0;
  // With the switch off the music starts silent but running, which gives the dialog's bar a live
  // stream to make audible.
  PlayBgmOrVoice(0, "TITLE", 0);
  PlayBgmOrVoice(3, "V001", 1);
  ASSERT_EQ(Attenuation(0), -10000);
  SoundSettingsDialog dialog(g_GameSettings);
  dialog.MoveBar(1, TrackAction::kPosition, 100);  // music, at a tenth of the voice's scale
  EXPECT_EQ(Attenuation(0), -1008);
  dialog.MoveBar(2, TrackAction::kPosition, 0);
  EXPECT_EQ(Attenuation(3), -10000);
  EXPECT_TRUE(Playing(3));
  // The voice returns to 0 because moving its bar never changed g_GameSettings, where the volume
  // is still 100. The music falls silent again because its switch is off.
  RestoreSoundVolumes();
  EXPECT_EQ(Attenuation(0), -10000);
  EXPECT_EQ(Attenuation(3), 0);
}

TEST_F(SoundHelpersTest, TheEffectTestLeavesTheScriptsLoopingEffectAlone) {
  for (StateRecord* record : {&g_S1State, &g_S2State}) *record = StateRecord{};
  // Written after the archive was opened, so the test also relies on the folder archive finding
  // files added later.
  dir_.Write("se/INS02.ogg", support::EncodeOggVorbis(2, 22050, support::MakeTone(2, 22050, 22050, 440, 8000)));
  g_GameSettings.SeVolume = 40;
  PlaySe(1, "DOOR", 1);
  // Marks channel 1 as taken by the script. The dialog must then play its test sound on channel 2.
  g_S1State.state = 2;
  SoundSettingsDialog dialog(g_GameSettings);
  dialog.PressEffectTest();
  EXPECT_TRUE(Playing(1));  // the looping effect goes on
  EXPECT_TRUE(Playing(2));
  EXPECT_EQ(Attenuation(2), -1406);
  // The state record is global, so it is cleared again for the tests that follow.
  g_S1State = StateRecord{};
}

TEST(TextSpeedTest, IndexesRoundTripAndOthersFallBack) {
  const int messageSpeeds[] = {0, 50, 200, 400};
  for (int i = 0; i < 4; ++i) {
    SetMessageSpeed(i);
    EXPECT_EQ(g_MessageSpeed, messageSpeeds[i]);
    EXPECT_EQ(GetMessageSpeedIndex(), i);
  }
  const int autoSpeeds[] = {0, 1, 100, 600, 1000};
  for (int i = 0; i < 5; ++i) {
    SetAutoSpeed(i);
    EXPECT_EQ(g_AutoSpeed, autoSpeeds[i]);
    EXPECT_EQ(GetAutoSpeedIndex(), i);
  }
  struct Fallback {
    // A pointer to the speed and one to its index function let a single table cover both kinds of
    // speed.
    int* speed;
    int value;
    int (*index)();
    int expected;
  };
  // A speed that is in no table maps to a fixed index, not the nearest one: message speed 7 gives
  // 2, whose speed is 200, and auto speed 2 gives 3, whose speed is 600.
  const Fallback fallbacks[] = {
      {&g_MessageSpeed, 100, GetMessageSpeedIndex, 2},
      {&g_MessageSpeed, 7, GetMessageSpeedIndex, 2},
      {&g_AutoSpeed, 2, GetAutoSpeedIndex, 3},
      {&g_AutoSpeed, -1, GetAutoSpeedIndex, 3},
  };
  for (const Fallback& f : fallbacks) {
    *f.speed = f.value;
    EXPECT_EQ(f.index(), f.expected) << f.value;
  }
}

// Out-of-range indexes end at the nearest table entry: message index 9 becomes 3, which is 400,
// and auto index 5 becomes 4, which is 1000.
TEST(TextSpeedTest, IndexesFromTheSettingsAreClampedToTheTables) {
  SetMessageSpeed(9);
  EXPECT_EQ(g_MessageSpeed, 400);
  SetMessageSpeed(-3);
  EXPECT_EQ(g_MessageSpeed, 0);
  SetAutoSpeed(5);
  EXPECT_EQ(g_AutoSpeed, 1000);
  SetAutoSpeed(-1);
  EXPECT_EQ(g_AutoSpeed, 0);
  // No fixture resets these globals, so the test leaves valid table values behind.
  SetMessageSpeed(2);
  SetAutoSpeed(1);
}

}  // namespace

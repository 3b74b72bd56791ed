/*
 * Checks how the sound engine starts, stays silent or refuses to start, and two small helpers for
 * volumes and stream ids. The InitSound tests put a FakeAudioBackend in place first, then look at
 * the return value, the globals and the message boxes. Sound switched off and a missing device
 * both count as success with a disabled engine, and PlayStream then answers -1; a format that
 * cannot be mixed gives an error and a box.
 */
#include <gtest/gtest.h>

#include "platform/audio_fake.h"
#include "platform/message_box.h"
#include "sound/effects.h"
#include "sound/sound.h"
#include "sound/sound_state.h"
#include "sound/stream_slot.h"

namespace {

TEST(VolumeToDsound, MapsTheGameScaleToAttenuations) {
  struct Case {
    int volume;
    std::int32_t attenuation;
  } cases[] = {{-5, -10000}, {0, -10000}, {1, -2406}, {128, -299}, {254, -1}, {255, 0}, {300, 0}};
  // Volumes outside 0 to 255 are clamped, and 0 is full silence. The values between fit 1000 *
  // log10(volume / 255) cut toward zero: 128 gives -299.3 and so -299, 1 gives -2406.5 and so
  // -2406.
  for (const Case& c : cases) EXPECT_EQ(VolumeToDsound(c.volume), c.attenuation) << c.volume;
}

TEST(NextStreamId, CountsUpAndWrapsWithin31Bits) {
  g_SoundIdCounter = 0x7FFFFFFE;
  EXPECT_EQ(NextStreamId(), 0x7FFFFFFE);
  EXPECT_EQ(NextStreamId(), 0x7FFFFFFF);
  // Wrapping to 0 and not to a negative number keeps -1 free as the answer for no stream.
  EXPECT_EQ(NextStreamId(), 0);
  EXPECT_EQ(NextStreamId(), 1);
}

TEST(InitSound, SwitchedOffItStaysSilentWithoutAThread) {
  platform::FakeAudioBackend backend;
  platform::MessageBoxRecorder boxes;
  SoundConfig config;
  config.enable = 0;
  EXPECT_EQ(InitSound(config), 0);
  EXPECT_FALSE(IsSoundEnabled());
  EXPECT_FALSE(g_SoundThread.joinable());
  EXPECT_FALSE(backend.Started());
  EXPECT_EQ(PlayStream(nullptr, "bgm/a.ogg", 0, true, 4096, 0, 0), -1);
  EXPECT_EQ(PlaySoundEffect(-1, 0, 0), -1);
  EXPECT_FALSE(SetStreamVolume(0, 0));
  EXPECT_FALSE(IsStreamPlaying(0));
  EXPECT_EQ(GetStreamState(0), 0);
  for (int channel = 0; channel < 4; ++channel) {
    StopStreamSlot(channel);
    EXPECT_EQ(GetStreamId(channel), -1);
  }
  SetMasterVolume(-500);  // no device: nothing
  ShutdownSound();
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(InitSound, AMachineWithoutASoundDeviceStartsSilently) {
  platform::FakeAudioBackend backend;
  backend.SetNoDevice(true);
  platform::MessageBoxRecorder boxes;
  EXPECT_EQ(InitSound(SoundConfig{}), 0);
  EXPECT_FALSE(IsSoundEnabled());
  EXPECT_FALSE(g_SoundThread.joinable());
  EXPECT_EQ(PlayStream(nullptr, "a.ogg", -1, false, 4096, 0, 0), -1);
  EXPECT_TRUE(boxes.Boxes().empty());
  ShutdownSound();
}

TEST(InitSound, AFormatTheDeviceCannotMixIsReportedAndTheDeviceReleased) {
  platform::FakeAudioBackend backend;
  platform::MessageBoxRecorder boxes;
  SoundConfig config;
  config.channels = 1;
  EXPECT_EQ(InitSound(config), kSoundBadFormat);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].caption, "DirectSound");
  EXPECT_EQ(boxes.Boxes()[0].text, "SetPrimaryFormat(88780064)");
  // The failed start leaves no running device, no DirectSound object and no thread behind.
  EXPECT_FALSE(IsSoundEnabled());
  EXPECT_FALSE(backend.Started());
  EXPECT_EQ(g_DirectSound, nullptr);
  EXPECT_FALSE(g_SoundThread.joinable());
}

TEST(InitSound, StartsTheDeviceAndTheThreadAndShutDownJoinsIt) {
  platform::FakeAudioBackend backend;
  SoundConfig config;
  config.sampleRate = 22050;
  config.highPriorityThread = 1;
  config.directMusic = 1;  // no DirectMusic here: sound goes on without it
  ASSERT_EQ(InitSound(config), 0);
  EXPECT_TRUE(IsSoundEnabled());
  EXPECT_EQ(backend.Rate(), 22050u);
  EXPECT_EQ(g_SoundThreadPriority, 2);
  EXPECT_TRUE(g_SoundThread.joinable());
  EXPECT_EQ(g_DirectMusicActive, 0);
  ShutdownSound();
  EXPECT_FALSE(g_SoundThread.joinable());
  EXPECT_FALSE(IsSoundEnabled());
  EXPECT_FALSE(backend.Started());
  EXPECT_EQ(g_DMusicPlayer, nullptr);
}

TEST(InitSound, StreamSizeTakesADefaultBelowOneAndIsCapped) {
  platform::FakeAudioBackend backend;
  // With no device InitSound still settles g_StreamSize but starts no thread, so the cases can
  // follow each other without ShutdownSound.
  backend.SetNoDevice(true);
  struct Case {
    int setting, seconds;
  } cases[] = {{-3, 4}, {0, 4}, {1, 1}, {4, 4}, {60, 60}, {100000, kStreamSizeMax}};
  for (const Case& c : cases) {
    SoundConfig config;
    config.streamSize = c.setting;
    InitSound(config);
    EXPECT_EQ(g_StreamSize, c.seconds) << c.setting;
  }
}

}  // namespace

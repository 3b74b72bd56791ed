/*
 * Exercises sound effects, which are loaded into numbered slots and played through a separate pool
 * of instances. Playing takes an instance number, or -1 for a free one, and returns a new id or -1
 * on failure. The fake device moves on only when samples are pulled, and a finished instance stays
 * occupied until the next service pass frees it. The tests follow that order: load, play, pull,
 * service.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/debug_output.h"
#include "sound/effects.h"
#include "sound/sound_state.h"
#include "sound_fixture.h"
#include "support/wav_writer.h"

namespace {

class EffectsTest : public SoundEngineTest {
 protected:
  // The image, gone once loaded.
  std::string Load(int slot, int frames) {
    // Two channels of constant 1000 make the mixed output easy to predict.
    std::vector<std::int16_t> samples(2 * static_cast<std::size_t>(frames), 1000);
    std::string image = support::MakePcmWave(2, 44100, 16, support::Pcm16Bytes(samples));
    LoadSoundEffect(slot, image.data(), static_cast<std::uint32_t>(image.size()));
    return image;
  }
};

TEST_F(EffectsTest, LoadingKeepsACopyOfTheImageAndMakesItsBuffer) {
  std::string image = Load(3, 100);
  EXPECT_NE(g_SoundEffectSlots[3].buffer, nullptr);
  EXPECT_EQ(g_SoundEffectSlots[3].size, image.size());
  EXPECT_EQ(std::string(g_SoundEffectSlots[3].image.begin(), g_SoundEffectSlots[3].image.end()), image);
  // 100 frames of two 16-bit channels take 100 * 4 = 400 bytes.
  EXPECT_EQ(g_SoundEffectSlots[3].buffer->Size(), 400u);

  platform::DebugCapture debug;
  std::string broken = "RIFF\4\0\0\0WAVE";
  LoadSoundEffect(3, broken.data(), static_cast<std::uint32_t>(broken.size()));
  EXPECT_EQ(g_SoundEffectSlots[3].buffer, nullptr);  // the image stays, without a buffer
  EXPECT_EQ(g_SoundEffectSlots[3].size, broken.size());
  // The slot still holds an image, but playing depends on the buffer, so it counts as a failure.
  EXPECT_EQ(PlaySoundEffect(-1, 3, 0), -1);

  LoadSoundEffect(128, broken.data(), 12);  // no such slot: nothing
  LoadSoundEffect(-1, broken.data(), 12);
}

TEST_F(EffectsTest, AFinishedInstanceIsFreedByTheNextPassAndReused) {
  Load(0, 600);
  int first = PlaySoundEffect(-1, 0, 0);
  ASSERT_NE(first, -1);
  EXPECT_NE(g_SoundEffectInstances[0].buffer, nullptr);
  EXPECT_EQ(g_SoundEffectInstances[0].id, first);
  int second = PlaySoundEffect(-1, 0, 0);
  EXPECT_EQ(second, first + 1);
  EXPECT_EQ(g_SoundEffectInstances[1].id, second);

  backend_.Pull(600);  // both reach their end
  // Reaching the end is not enough to free an instance: only this pass releases the buffers and
  // sets the ids to -1.
  ServiceSound();
  EXPECT_EQ(g_SoundEffectInstances[0].buffer, nullptr);
  EXPECT_EQ(g_SoundEffectInstances[0].id, -1);
  EXPECT_EQ(g_SoundEffectInstances[1].id, -1);
  EXPECT_NE(PlaySoundEffect(-1, 0, 0), -1);
  EXPECT_NE(g_SoundEffectInstances[0].buffer, nullptr);
}

TEST_F(EffectsTest, ALoopingInstanceStaysUntilStopped) {
  Load(0, 100);
  int id = PlaySoundEffect(7, 0, 1);
  ASSERT_NE(id, -1);
  // Ten times the sound's length, so an instance that didn't loop would have ended and been freed
  // by the pass.
  backend_.Pull(1000);
  ServiceSound();
  EXPECT_EQ(g_SoundEffectInstances[7].id, id);
  StopSoundEffectInstance(7);
  EXPECT_EQ(g_SoundEffectInstances[7].buffer, nullptr);
  EXPECT_EQ(g_SoundEffectInstances[7].id, -1);
  StopSoundEffectInstance(-1);  // nothing
}

TEST_F(EffectsTest, PlayingOnAGivenInstanceStopsItsOldSoundFirst) {
  Load(0, 1000);
  Load(1, 1000);
  int old = PlaySoundEffect(5, 0, 1);
  int replacement = PlaySoundEffect(5, 1, 0);
  EXPECT_NE(replacement, old);
  EXPECT_EQ(g_SoundEffectInstances[5].id, replacement);
  // Only the new sound plays: one instance's worth of samples.
  std::vector<std::int16_t> out = backend_.Pull(1);
  // Both sounds hold the sample 1000, so if the old one were still playing the mix would give
  // 2000.
  EXPECT_EQ(out[0], 1000);
}

TEST_F(EffectsTest, ThirtyTwoBusyInstancesLeaveNoneFree) {
  Load(0, 100);
  // The instances loop so that none ends by itself and frees its place.
  for (int i = 0; i < kSoundEffectInstanceCount; ++i) ASSERT_NE(PlaySoundEffect(-1, 0, 1), -1) << i;
  EXPECT_EQ(PlaySoundEffect(-1, 0, 1), -1);
  StopSoundEffectInstance(12);
  EXPECT_NE(PlaySoundEffect(-1, 0, 1), -1);
  // Number 12 was the only one free, so the search has to find a gap in the middle of the pool.
  EXPECT_NE(g_SoundEffectInstances[12].buffer, nullptr);
}

// Instances run from 0 to 31 and slots from 0 to 127. As an instance, -1 asks for a free one, so
// -2 is the first negative number refused. As a slot, -1 has no such meaning.
TEST_F(EffectsTest, SlotAndInstanceNumbersAreChecked) {
  Load(0, 100);
  EXPECT_EQ(PlaySoundEffect(32, 0, 0), -1);
  EXPECT_EQ(PlaySoundEffect(-2, 0, 0), -1);
  EXPECT_EQ(PlaySoundEffect(0, 128, 0), -1);
  EXPECT_EQ(PlaySoundEffect(0, -1, 0), -1);
  EXPECT_EQ(PlaySoundEffect(0, 9, 0), -1);  // an empty slot
}

}  // namespace

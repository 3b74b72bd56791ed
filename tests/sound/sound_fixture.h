// The engine started on the fake backend for a test, and stopped with every channel after it.
#pragma once

#include <gtest/gtest.h>

#include "platform/audio_fake.h"
#include "sound/sound.h"

class SoundEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SoundConfig config;
    config.streamSize = 2;
    ASSERT_EQ(InitSound(config), 0);
    ASSERT_TRUE(IsSoundEnabled());
  }
  void TearDown() override {
    for (int channel = 0; channel < 4; ++channel) StopStreamSlot(channel);
    ShutdownSound();
  }

  platform::FakeAudioBackend backend_;
};

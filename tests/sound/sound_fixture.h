// The engine started on the fake backend for a test, and stopped with every channel after it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio_fake.h"
#include "platform/files.h"
#include "sound/sound.h"
#include "sound/stream_control.h"
#include "sound/stream_slot.h"
#include "support/working_folder.h"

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

// Decodes a whole opened stream through the slot protocol's Fill, plus one block past its end;
// the stream's length goes to *total.
inline std::vector<std::int16_t> DecodeAll(IStreamControl* control, std::uint32_t* total) {
  StreamSlot slot;
  control->SetupSlot(&slot);
  *total = slot.total;
  std::vector<std::int16_t> pcm((slot.total + slot.block) / 2 + 1);
  auto* out = reinterpret_cast<std::uint8_t*>(pcm.data());
  for (std::uint32_t done = 0; done < slot.total + slot.block; done += slot.block) {
    control->Fill(&slot, out + done, slot.block);
  }
  return pcm;
}

using support::WorkingFolder;

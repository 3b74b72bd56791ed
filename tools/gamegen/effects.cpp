// The script's effects (se/, Ogg Vorbis) and the two system sounds (WAV).
#include "sounds.h"
#include "support/ogg_writer.h"
#include "support/wav_writer.h"
#include "synth.h"

namespace gamegen {

namespace {

std::string Ogg(const SoundMix& mix) { return support::EncodeOggVorbis(2, kSampleRate, mix.Render(2)); }

// Waves on the shore: slow swells of rumbling noise, looped.
std::string Waves() {
  SoundMix mix(8, true);
  for (int k = 0; k < 4; ++k) mix.Noise(k * 2.0, 3.2, 0.9, 0.25, 1.2, 1.6, 100u + k, k % 2 ? 0.4 : -0.4);
  return Ogg(mix);
}

// Wind on the cape: brighter noise that rises and falls, looped.
std::string Wind() {
  SoundMix mix(6, true);
  mix.Noise(0, 6, 0.6, 0.55, 2.5, 2.5, 200u, -0.2);
  mix.Noise(1.5, 4, 0.4, 0.7, 1.5, 2.0, 201u, 0.3);
  mix.Sweep(2, 2.5, 700, 900, 0.05);
  return Ogg(mix);
}

// The café's door bell.
std::string DoorBell() {
  SoundMix mix(2, false);
  mix.Note(Instrument::Bell, 0, 0.2, NoteHz("E6"), 0.5, -0.2);
  mix.Note(Instrument::Bell, 0.12, 0.2, NoteHz("C6"), 0.45, 0.2);
  return Ogg(mix);
}

// A door opening: a creak and a soft knock.
std::string Door() {
  SoundMix mix(1.2, false);
  mix.Sweep(0, 0.5, 300, 180, 0.2);
  mix.Noise(0.5, 0.2, 0.9, 0.1, 0.005, 0.15, 300u);
  return Ogg(mix);
}

// Footsteps on a wooden pier.
std::string Steps() {
  SoundMix mix(2.2, false);
  for (int k = 0; k < 4; ++k) mix.Noise(k * 0.5, 0.12, 1.0, 0.15, 0.004, 0.1, 400u + k, k % 2 ? 0.3 : -0.3);
  return Ogg(mix);
}

// A firework: a rising whistle and a burst.
std::string Firework() {
  SoundMix mix(3, false);
  mix.Sweep(0, 1.0, 600, 1500, 0.15);
  mix.Noise(1.0, 1.8, 1.0, 0.2, 0.01, 1.5, 500u);
  return Ogg(mix);
}

// The star tide: a shimmer of bells.
std::string Shimmer() {
  SoundMix mix(4, false);
  const char* notes[8] = {"C6", "E6", "G6", "B6", "D7", "B6", "G6", "E6"};
  for (int k = 0; k < 8; ++k) mix.Note(Instrument::Bell, k * 0.18, 0.3, NoteHz(notes[k]), 0.25, -0.6 + 0.15 * k);
  return Ogg(mix);
}

// The test sound of the sound settings.
std::string TestChime() {
  SoundMix mix(1.5, false);
  mix.Note(Instrument::Bell, 0, 0.3, NoteHz("A5"), 0.5);
  mix.Note(Instrument::Bell, 0.15, 0.3, NoteHz("E6"), 0.4);
  return Ogg(mix);
}

std::string Blip(double fromHz, double toHz) {
  SoundMix mix(0.25, false);
  mix.Sweep(0, 0.2, fromHz, toHz, 0.5);
  return support::MakePcmWave(1, kSampleRate, 16, support::Pcm16Bytes(mix.Render(1)));
}

}  // namespace

std::vector<SoundJob> EffectJobs() {
  return {{"se/SE_WAVE.ogg", Waves},     {"se/SE_WIND.ogg", Wind},   {"se/SE_BELL.ogg", DoorBell},
          {"se/SE_DOOR.ogg", Door},      {"se/SE_STEP.ogg", Steps},  {"se/SE_FIRE.ogg", Firework},
          {"se/SE_STAR.ogg", Shimmer},   {"se/INS02.ogg", TestChime}};
}

std::vector<SoundJob> SystemSoundJobs() {
  return {{"SUBMIT.WAV", [] { return Blip(880, 1320); }}, {"CANCEL.WAV", [] { return Blip(660, 330); }}};
}

}  // namespace gamegen

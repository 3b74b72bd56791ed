// A small additive synthesiser for the game's music and effects: instruments as functions of
// time, notes laid into a stereo buffer, and a note-string reader for melodies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gamegen {

constexpr int kSampleRate = 32000;

enum class Instrument { Piano, Pad, Bell, Bass, Pluck, Flute };

class SoundMix {
 public:
  // seconds of sound; a looped mix folds what rings on past its end back onto its start, so
  // that the loop joins without a gap.
  SoundMix(double seconds, bool looped);

  // A note from start for length seconds (its release rings on past the length), pan -1 to 1.
  void Note(Instrument instrument, double start, double length, double hz, double gain, double pan = 0);
  // Noise shaped by a swell: brightness 0 (rumble) to 1 (hiss).
  void Noise(double start, double length, double gain, double brightness, double attack, double release,
             std::uint32_t seed, double pan = 0);
  // A tone sliding from one pitch to another.
  void Sweep(double start, double length, double fromHz, double toHz, double gain, double pan = 0);

  // 16-bit samples normalised to a peak of 0.8 of full scale: interleaved stereo, or mono.
  std::vector<std::int16_t> Render(int channels) const;

 private:
  void Add(std::size_t index, double value, double pan);
  std::size_t m_length;
  bool m_looped;
  std::vector<float> m_left, m_right;
};

// Frequency of a note name such as "A4", "C#5" or "Bb3".
double NoteHz(const std::string& name);

// Plays a line written as "C5:1 D5:0.5 r:0.5 E5:2" (note or rest, length in beats) from start.
void PlayLine(SoundMix& mix, Instrument instrument, const std::string& line, double start, double beat, double gain,
              double pan = 0);

}  // namespace gamegen

/*
 * Synthesises notes, noise and frequency sweeps and adds them into two floating-point channels,
 * which are turned into 16-bit samples at the end. Sounds may overlap and be added in any order,
 * since each is summed into the buffers. The buffers are longer than the nominal length, so a late
 * note can ring on; rendering folds that tail into the start of a loop or cuts it off. Levels are
 * relative, because rendering scales the loudest sample to a fixed peak.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace gamegen {

namespace {

// Has to be at least the longest RingTime, now 2.5, or a note ending with the mix would lose part
// of its ring.
constexpr double kTail = 3.0;  // seconds a release may ring past the end

// Rises linearly to 1 during attack, then falls exponentially, reaching about 0.37 after decay
// seconds. Past length, a linear release is multiplied in and brings it to zero.
double Envelope(double t, double length, double attack, double decay, double release) {
  if (t < 0) return 0;
  double level = t < attack ? t / attack : std::exp(-(t - attack) / decay);
  if (t > length) level *= std::max(0.0, 1 - (t - length) / release);
  return level;
}

// One sample of a note, t seconds after its start. Upper partials have their own faster decay in
// the piano and bell, so the tone grows duller as it fades.
double Voice(Instrument instrument, double t, double length, double hz) {
  double w = 2 * M_PI * hz * t;
  switch (instrument) {
    case Instrument::Piano:
      return Envelope(t, length, 0.005, 0.9, 0.25) *
             (std::sin(w) + 0.45 * std::sin(2 * w) * std::exp(-t * 3) + 0.2 * std::sin(3 * w) * std::exp(-t * 5));
    case Instrument::Pad: {
      double vib = 0.004 * std::sin(2 * M_PI * 5 * t);
      double swell = std::min(1.0, t / 0.6) * (t > length ? std::max(0.0, 1 - (t - length) / 1.2) : 1.0);
      return swell * 0.5 * (std::sin(w * (1 + vib)) + std::sin(w * 1.003) + 0.3 * std::sin(2 * w * 0.998) + 0.15 * std::sin(3 * w));
    }
    case Instrument::Bell:
      return Envelope(t, length, 0.002, 1.4, 1.5) *
             (std::sin(w) + 0.5 * std::sin(2.76 * w) * std::exp(-t * 2) + 0.25 * std::sin(5.4 * w) * std::exp(-t * 4));
    case Instrument::Bass:
      return Envelope(t, length, 0.01, 1.5, 0.1) * (std::sin(w) + 0.3 * std::sin(2 * w));
    case Instrument::Pluck:
      return Envelope(t, length, 0.003, 0.25, 0.05) * (std::sin(w) + 0.5 * std::sin(2 * w) + 0.25 * std::sin(4 * w));
    case Instrument::Flute: {
      double vib = 0.006 * std::sin(2 * M_PI * 5.5 * t) * std::min(1.0, t / 0.4);
      return Envelope(t, length, 0.08, 6.0, 0.15) * (std::sin(w * (1 + vib)) + 0.12 * std::sin(2 * w));
    }
  }
  return 0;
}

// Seconds computed after a note's length. Each value is at least the release used in Voice; a
// smaller one would cut the note off with a click.
double RingTime(Instrument instrument) {
  switch (instrument) {
    case Instrument::Bell: return 2.5;
    case Instrument::Pad: return 1.2;
    case Instrument::Piano: return 0.25;
    default: return 0.2;
  }
}

}  // namespace

SoundMix::SoundMix(double seconds, bool looped)
    : m_length(static_cast<std::size_t>(seconds * kSampleRate)),
      m_looped(looped),
      m_left(m_length + static_cast<std::size_t>(kTail * kSampleRate)),
      m_right(m_left.size()) {}

void SoundMix::Add(std::size_t index, double value, double pan) {
  // Samples past the tail are dropped, so a sound may overrun the mix.
  if (index >= m_left.size()) return;
  // Equal-power panning: the squares of both factors add up to 1. The centre gives 0.707 on each
  // side; pan must stay within -1 to 1, or a square root turns negative.
  m_left[index] += static_cast<float>(value * std::sqrt((1 - pan) / 2));
  m_right[index] += static_cast<float>(value * std::sqrt((1 + pan) / 2));
}

void SoundMix::Note(Instrument instrument, double start, double length, double hz, double gain, double pan) {
  std::size_t first = static_cast<std::size_t>(start * kSampleRate);
  std::size_t count = static_cast<std::size_t>(std::min(length + RingTime(instrument), kTail + length) * kSampleRate);
  for (std::size_t i = 0; i < count; ++i) Add(first + i, gain * Voice(instrument, static_cast<double>(i) / kSampleRate, length, hz), pan);
}

void SoundMix::Noise(double start, double length, double gain, double brightness, double attack, double release,
                     std::uint32_t seed, double pan) {
  std::size_t first = static_cast<std::size_t>(start * kSampleRate), count = static_cast<std::size_t>(length * kSampleRate);
  double low = 0, state = 0;
  // Low-pass strength: 0.02 at brightness 0 gives a dull rumble, 0.92 at 1 nearly white noise. The
  // factor 1.5 - brightness below makes up for part of the level lost in dull noise.
  double smoothing = 0.02 + 0.9 * brightness * brightness;
  for (std::size_t i = 0; i < count; ++i) {
    seed = seed * 1664525u + 1013904223u;
    double white = (seed >> 8) / 8388608.0 - 1.0;
    low += smoothing * (white - low);
    state = low;
    double t = static_cast<double>(i) / kSampleRate;
    double level = std::min(1.0, t / attack) * std::min(1.0, (length - t) / release);
    Add(first + i, gain * level * state * (1.5 - brightness), pan);
  }
}

void SoundMix::Sweep(double start, double length, double fromHz, double toHz, double gain, double pan) {
  std::size_t first = static_cast<std::size_t>(start * kSampleRate), count = static_cast<std::size_t>(length * kSampleRate);
  double phase = 0;
  for (std::size_t i = 0; i < count; ++i) {
    double t = static_cast<double>(i) / count;
    // The phase is accumulated from the current frequency, so the pitch glides without jumps. From
    // 400 to 800 Hz it passes 600 halfway.
    phase += 2 * M_PI * (fromHz + (toHz - fromHz) * t) / kSampleRate;
    double level = std::min(1.0, t * 20) * (1 - t);
    Add(first + i, gain * level * std::sin(phase), pan);
  }
}

std::vector<std::int16_t> SoundMix::Render(int channels) const {
  std::vector<float> left(m_left.begin(), m_left.begin() + static_cast<long>(m_length));
  std::vector<float> right(m_right.begin(), m_right.begin() + static_cast<long>(m_length));
  if (m_looped) {
    // Wraps the tail onto the beginning, so notes still ringing at the end continue across the
    // loop point. The modulo also covers loops shorter than the tail, but needs a length of at
    // least one sample.
    for (std::size_t i = m_length; i < m_left.size(); ++i) {
      left[(i - m_length) % m_length] += m_left[i];
      right[(i - m_length) % m_length] += m_right[i];
    }
  }
  // The tiny starting value avoids a division by zero for silence. Peaks land at 80 per cent of
  // the 16-bit range.
  float peak = 1e-6f;
  for (std::size_t i = 0; i < m_length; ++i) peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
  float scale = 0.8f * 32767 / peak;
  std::vector<std::int16_t> out;
  out.reserve(m_length * channels);
  for (std::size_t i = 0; i < m_length; ++i) {
    if (channels == 1) {
      out.push_back(static_cast<std::int16_t>(std::lround((left[i] + right[i]) / 2 * scale)));
    } else {
      out.push_back(static_cast<std::int16_t>(std::lround(left[i] * scale)));
      out.push_back(static_cast<std::int16_t>(std::lround(right[i] * scale)));
    }
  }
  return out;
}

// Equal temperament from A4 = 440 Hz. Bb3 is 11 - 1 = 10 semitones above C3, thus 10 - 12 - 9 =
// -11 from A4, about 233 Hz. A missing octave makes std::stoi throw.
double NoteHz(const std::string& name) {
  static const int semitones[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') throw std::runtime_error("bad note " + name);
  int n = semitones[name[0] - 'A'];
  std::size_t i = 1;
  if (name[i] == '#') ++n, ++i;
  else if (name[i] == 'b') --n, ++i;
  int octave = std::stoi(name.substr(i));
  return 440.0 * std::pow(2.0, (n + 12 * (octave - 4) - 9) / 12.0);
}

// Plays words such as "C6:2", a note and its beats; "r" is a rest that only advances the time.
void PlayLine(SoundMix& mix, Instrument instrument, const std::string& line, double start, double beat, double gain,
              double pan) {
  std::istringstream words(line);
  std::string word;
  double t = start;
  while (words >> word) {
    std::size_t colon = word.find(':');
    if (colon == std::string::npos) throw std::runtime_error("bad note word " + word);
    double beats = std::stod(word.substr(colon + 1));
    std::string note = word.substr(0, colon);
    // Sounds for 95 per cent of its time, which separates repeated notes, while t advances by the
    // full value and keeps the rhythm.
    if (note != "r") mix.Note(instrument, t, beats * beat * 0.95, NoteHz(note), gain, pan);
    t += beats * beat;
  }
}

}  // namespace gamegen

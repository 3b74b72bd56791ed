// Four looped tracks: chords on a pad or piano, a bass line and a melody.
#include <sstream>

#include "sounds.h"
#include "support/ogg_writer.h"
#include "synth.h"

namespace gamegen {

namespace {

struct Track {
  const char* name;
  double bpm;
  std::vector<const char*> chords;  // one chord per bar, notes separated by blanks, root first
  Instrument chordInstrument;
  bool arpeggio;
  const char* melody;
  Instrument melodyInstrument;
};

std::vector<std::string> Words(const char* text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The root one octave lower for the bass: "C4" -> "C3".
std::string Lower(const std::string& note) {
  std::string out = note;
  out.back() = static_cast<char>(out.back() - 1);
  return out;
}

std::string Render(const Track& track) {
  double beat = 60.0 / track.bpm, bar = 4 * beat;
  SoundMix mix(bar * track.chords.size(), true);
  for (std::size_t b = 0; b < track.chords.size(); ++b) {
    std::vector<std::string> notes = Words(track.chords[b]);
    double start = b * bar;
    if (track.arpeggio) {
      for (int step = 0; step < 8; ++step) {
        const std::string& n = notes[(step % 2 ? 1 + step / 2 % (notes.size() - 1) : 0) % notes.size()];
        mix.Note(track.chordInstrument, start + step * beat / 2, beat / 2, NoteHz(n), 0.22, step % 2 ? 0.3 : -0.3);
      }
    } else {
      for (std::size_t k = 0; k < notes.size(); ++k)
        mix.Note(track.chordInstrument, start, bar, NoteHz(notes[k]), 0.16, -0.4 + 0.8 * k / notes.size());
    }
    mix.Note(Instrument::Bass, start, beat * 2, NoteHz(Lower(Lower(notes[0]))), 0.35);
    mix.Note(Instrument::Bass, start + beat * 2, beat * 2, NoteHz(Lower(Lower(notes[0]))), 0.28);
  }
  PlayLine(mix, track.melodyInstrument, track.melody, 0, beat, 0.3, 0.1);
  return support::EncodeOggVorbis(2, kSampleRate, mix.Render(2));
}

const Track kTracks[4] = {
    // 01 "The harbour where stars fall": the title, calm bells over a pad.
    {"BGM01", 72,
     {"F4 A4 C5 E5", "E4 G4 B4 D5", "D4 F4 A4 C5", "C4 E4 G4 B4", "Bb3 D4 F4 A4", "A3 C4 E4 G4", "D4 F4 A4 C5", "G3 B3 D4 F4"},
     Instrument::Pad, false,
     "C6:2 A5:1 G5:1 G5:2 E5:2 F5:1 E5:1 D5:1 C5:1 E5:2 D5:2 F5:1 A5:1 C6:2 B5:1 A5:1 G5:3 r:1 A5:1 G5:1 F5:1 E5:1 D5:2",
     Instrument::Bell},
    // 02 "A town in the sea breeze": the everyday theme, piano arpeggios and a flute.
    {"BGM02", 100,
     {"C4 E4 G4", "G3 B3 D4", "A3 C4 E4", "F3 A3 C4", "C4 E4 G4", "G3 B3 D4", "F3 A3 C4", "G3 B3 D4"},
     Instrument::Piano, true,
     "E5:1 G5:1 C6:1 B5:1 A5:2 G5:2 E5:1 F5:1 G5:2 C5:2 r:2 A4:1 C5:1 D5:1 E5:1 F5:2 E5:2 D5:2 C5:1 A4:1 G4:4",
     Instrument::Flute},
    // 03 "The lamp room at night": minor, slow, a little uneasy.
    {"BGM03", 80,
     {"A3 C4 E4", "F3 A3 C4", "D4 F4 A4", "E4 G#4 B4", "A3 C4 E4", "F3 A3 C4", "D4 F4 A4", "E4 G#4 B4"},
     Instrument::Pad, false,
     "E5:3 D5:1 C5:2 B4:2 A4:4 r:2 F5:1 E5:1 D5:3 C5:1 B4:4 E5:2 D5:2 B4:2 G#4:2",
     Instrument::Bell},
    // 04 "Lighting the lamp": the ending, warm piano and a singing flute.
    {"BGM04", 76,
     {"F4 A4 C5", "G4 B4 D5", "E4 G4 B4", "A3 C4 E4", "D4 F4 A4", "G3 B3 D4", "C4 E4 G4", "C4 E4 G4"},
     Instrument::Piano, true,
     "A5:2 G5:1 F5:1 G5:2 D5:2 E5:1 F5:1 G5:1 B5:1 A5:4 F5:2 E5:1 D5:1 G5:2 F5:1 E5:1 D5:1 E5:1 C5:2 C5:4",
     Instrument::Flute},
};

}  // namespace

std::vector<SoundJob> MusicJobs() {
  std::vector<SoundJob> jobs;
  for (const Track& track : kTracks) jobs.push_back({std::string("bgm/") + track.name + ".ogg", [&track] { return Render(track); }});
  return jobs;
}

}  // namespace gamegen

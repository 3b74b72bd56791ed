// Voices: every voice command of the scenario (an at sign or VOI and a name) spoken by
// espeak-ng from the text of its message, or from the reading given in a comment after the
// command when the line holds kanji, which the synthesiser would only spell out.
#pragma once

#include <string>
#include <vector>

#include "sounds.h"

namespace gamegen {

struct VoiceLine {
  std::string name;    // upper-cased, e.g. "A0001"
  std::string speech;  // UTF-8 text for the synthesiser
  int line;            // in the scenario, for messages
};

// The voice lines of a UTF-8 scenario; throws when a voiced line cannot be spoken.
std::vector<VoiceLine> FindVoiceLines(const std::string& scenario);

// The voice files of those lines plus the settings' voice test "V_TEST", spoken by the
// espeak-ng program at that path.
std::vector<SoundJob> VoiceJobs(const std::vector<VoiceLine>& lines, const std::string& espeak);

}  // namespace gamegen

/*
 * Turns the voice commands of a scenario into Ogg Vorbis speech. FindVoiceLines pairs each command
 * with its comment or a neighbouring block of message text and throws, with the line number, on
 * text it cannot use. VoiceJobs wraps each pair in a job that picks a speaker by the name's first
 * letter, runs espeak-ng through a pipe and encodes the WAV it returns, so synthesis errors appear
 * only when a job runs.
 */
#include "voices.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "support/ogg_writer.h"
#include "text.h"

extern char** environ;

namespace gamegen {

namespace {

std::string Trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t\r"), e = s.find_last_not_of(" \t\r");
  return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// Message text is recognised by a first byte outside ASCII. Blank lines, ASCII commands and "＃"
// lines therefore end a block of text.
bool IsTextLine(const std::string& line) {
  std::string t = Trim(line);
  return !t.empty() && static_cast<unsigned char>(t[0]) >= 0x80 && t.rfind("＃", 0) != 0;
}

// The voice name of a voice command line, or empty.
std::string VoiceName(const std::string& line) {
  std::string t = Trim(line);
  std::size_t at;
  // After "@" the name may follow directly, but ".VOI", in either case, needs a blank, so a longer
  // command beginning with the same letters does not match.
  if (!t.empty() && t[0] == '@') {
    at = 1;
  } else if (t.size() > 4 && t[0] == '.' && std::toupper(t[1]) == 'V' && std::toupper(t[2]) == 'O' &&
             std::toupper(t[3]) == 'I' && (t[4] == ' ' || t[4] == '\t')) {
    at = 4;
  } else {
    return "";
  }
  while (at < t.size() && (t[at] == ' ' || t[at] == '\t')) ++at;
  // The name ends at the first other character, so "@a0001 // text" gives "A0001". Upper-casing
  // makes the later duplicate check ignore case.
  std::string name;
  for (; at < t.size() && (std::isalnum(static_cast<unsigned char>(t[at])) || t[at] == '_' || t[at] == '@'); ++at)
    name += static_cast<char>(std::toupper(static_cast<unsigned char>(t[at])));
  return name;
}

std::string CommentOf(const std::string& line) {
  std::size_t slash = line.find("//");
  return slash == std::string::npos ? "" : Trim(line.substr(slash + 2));
}

// What the character says: the speaker's 【name】 and the quotation marks dropped.
std::string Speech(const std::string& text) {
  std::string out = text;
  if (out.rfind("【", 0) == 0) {
    std::size_t close = out.find("】");
    if (close != std::string::npos) out.erase(0, close + std::strlen("】"));
  }
  // Each mark becomes a space so that the words on either side stay apart. "「はい」" turns into " はい
  // " and is trimmed to "はい".
  for (const char* mark : {"「", "」", "『", "』", "\n"}) {
    for (std::size_t at; (at = out.find(mark)) != std::string::npos;) out.replace(at, std::strlen(mark), " ");
  }
  return Trim(out);
}

bool Speakable(const std::string& text) {
  for (char32_t cp : DecodeUtf8(text)) {
    bool kanji = (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0x3400 && cp <= 0x4DBF);
    if (kanji || cp == '#') return false;
  }
  return true;
}

// Runs espeak-ng on the text and returns the WAV image it writes to its standard output.
std::string Speak(const std::string& espeak, const std::string& text, const std::string& voice, int speed, int pitch) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::string speedArg = std::to_string(speed), pitchArg = std::to_string(pitch);
  std::vector<std::string> args{"espeak-ng", "-v", voice, "-s", speedArg, "-p", pitchArg, "--stdout", text};
  std::vector<char*> argv;
  // argv points into the strings of args, so args must be complete before this loop and stay
  // unchanged until the spawn.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  int spawned = posix_spawn(&pid, espeak.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its write end, or the read loop below would never see end of file.
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    throw std::runtime_error("cannot run " + espeak);
  }
  std::string wav;
  char buffer[65536];
  // Read everything before waiting: a child blocked on a full pipe would never exit, and waitpid
  // would hang.
  for (ssize_t got; (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;) wav.append(buffer, static_cast<std::size_t>(got));
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("espeak-ng failed on: " + text);
  return wav;
}

// Reads a little-endian number from its highest byte down: 22 56 00 00 gives 0x5622, or 22050. The
// caller must make sure that four bytes exist at the offset.
std::uint32_t Le32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[at + i]);
  return v;
}

// The 16-bit mono samples and rate of espeak-ng's WAV (its sizes may be left unset on a pipe).
std::string EncodeSpeech(const std::string& wav) {
  if (wav.size() < 44 || wav.compare(0, 4, "RIFF") || wav.compare(8, 4, "WAVE")) throw std::runtime_error("espeak-ng gave no WAV");
  int rate = 22050;
  std::size_t at = 12;
  while (at + 8 <= wav.size()) {
    std::string id = wav.substr(at, 4);
    std::uint32_t size = Le32(wav, at + 4);
    // The sample rate lies 4 bytes into the chunk's payload, hence 12 from the chunk's start with
    // its 8-byte header.
    if (id == "fmt ") rate = static_cast<int>(Le32(wav, at + 12));
    if (id == "data") {
      // A size larger than the bytes received is cut down to them, and halving drops an odd last
      // byte.
      std::size_t first = at + 8, count = std::min<std::size_t>(size, wav.size() - first) / 2;
      std::vector<std::int16_t> samples(count);
      std::memcpy(samples.data(), wav.data() + first, count * 2);
      // espeak-ng speaks softly; bring the peak up to most of full scale.
      int peak = 1;
      // Widening to int lets -32768 count as 32768, and starting from 1 avoids a division by zero
      // on silence. With a peak of 6500, a sample of -3250 becomes -13000.
      for (std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
      for (std::int16_t& s : samples) s = static_cast<std::int16_t>(s * 26000 / peak);
      return support::EncodeOggVorbis(1, rate, samples);
    }
    // RIFF chunks are padded to an even length, so a chunk of size 5 is 14 bytes long with its
    // header.
    at += 8 + size + (size & 1);
  }
  throw std::runtime_error("espeak-ng's WAV has no data");
}

struct Speaker {
  const char* voice;
  int speed, pitch;
};

// Each heroine's voice by the first letter of her voice names.
Speaker SpeakerOf(char letter) {
  switch (letter) {
    case 'A': return {"ja+f2", 165, 62};
    case 'B': return {"ja+f4", 135, 78};
    case 'C': return {"ja+f1", 150, 45};
    default: return {"ja+f3", 150, 55};
  }
}

}  // namespace

std::vector<VoiceLine> FindVoiceLines(const std::string& scenario) {
  std::vector<std::string> lines;
  std::istringstream in(scenario);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  // Collects the run of text lines from i in the direction of step. Going up, each line is put in
  // front, so the result keeps reading order; an i past the end gives an empty text.
  auto blockAt = [&](std::size_t i, int step) {
    std::string text;
    while (i < lines.size() && IsTextLine(lines[i])) {
      text = step > 0 ? text + (text.empty() ? "" : "\n") + Trim(lines[i]) : Trim(lines[i]) + (text.empty() ? "" : "\n") + text;
      if (step < 0 && i == 0) break;
      i += step;
    }
    return text;
  };
  std::vector<VoiceLine> out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string name = VoiceName(lines[i]);
    if (name.empty() || name == "00") continue;
    // A comment takes precedence over the message. Without one, the block directly below is used,
    // and the block above only if there is none below.
    std::string speech = CommentOf(lines[i]);
    if (speech.empty()) {
      std::string text = blockAt(i + 1, 1);
      if (text.empty() && i > 0) text = blockAt(i - 1, -1);
      speech = Speech(text);
    }
    int number = static_cast<int>(i) + 1;
    if (speech.empty()) throw std::runtime_error("line " + std::to_string(number) + ": voice " + name + " has no text");
    if (!Speakable(speech))
      throw std::runtime_error("line " + std::to_string(number) + ": voice " + name +
                               " holds kanji or a name; give its reading in a comment after the command");
    // The name becomes the file name in VoiceJobs, so two lines with one name would produce the
    // same file.
    for (const VoiceLine& v : out)
      if (v.name == name) throw std::runtime_error("line " + std::to_string(number) + ": voice " + name + " used twice");
    out.push_back({name, speech, number});
  }
  return out;
}

std::vector<SoundJob> VoiceJobs(const std::vector<VoiceLine>& lines, const std::string& espeak) {
  std::vector<SoundJob> jobs;
  for (const VoiceLine& v : lines) {
    // The line and the path are captured by value, so the job does not depend on the caller's
    // arguments staying alive.
    jobs.push_back({"voice/" + v.name + ".ogg", [v, espeak] {
                      Speaker s = SpeakerOf(v.name[0]);
                      return EncodeSpeech(Speak(espeak, v.speech, s.voice, s.speed, s.pitch));
                    }});
  }
  jobs.push_back({"voice/V_TEST.ogg", [espeak] { return EncodeSpeech(Speak(espeak, "ぼいすのてすとです。", "ja+f2", 160, 60)); }});
  return jobs;
}

}  // namespace gamegen

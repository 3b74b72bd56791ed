#include "textscript/scanner.h"

namespace TextScript {

void ScannerState::Start(std::string_view text) {
  textStart = text.data();
  cursor = (text.size() > 128 && text[0] == '\0') ? text.data() + 128 : text.data();
  line = 1;
  for (unsigned char& slot : pushBack) slot = 0xFF;
  pushBackCount = 0;
  lastRead = 0;
}

void ScannerState::SkipBlanks(bool lineEnds) {
  while (pushBackCount > 0) {
    int c = Read();
    if (c != ' ' && c != '\t' && !(lineEnds && c == '\n')) {
      Unread(c);
      return;
    }
  }
  const char* end = cursor + std::strspn(cursor, lineEnds ? " \t\r\n" : " \t");
  if (lineEnds) {
    // Every LF ends a line, and so does a CR without an LF after it.
    for (const char* p = cursor; p != end; ++p)
      if (*p == '\n' || (*p == '\r' && p[1] != '\n')) ++line;
  }
  cursor = end;
  lastRead = 0;
}

std::string_view ScannerState::ReadRun(const std::array<bool, 256>& accept) {
  // No line end is part of a run, so it can be taken from the text as it stands; only characters
  // on the push-back stack need a copy.
  spill_.clear();
  while (pushBackCount > 0) {
    int c = Read();
    if (!accept[static_cast<unsigned char>(c)]) {
      Unread(c);
      return spill_;
    }
    spill_.push_back(static_cast<char>(c));
  }
  const char* begin = cursor;
  while (accept[static_cast<unsigned char>(*cursor)]) ++cursor;
  lastRead = 0;
  if (spill_.empty()) return std::string_view(begin, static_cast<std::size_t>(cursor - begin));
  spill_.append(begin, cursor);
  return spill_;
}

std::string_view ScannerState::ReadWordRun() { return ReadRun(kWordBytes); }

std::string_view ScannerState::ReadDigitRun() { return ReadRun(kDigitBytes); }

void ScannerState::ReadWord(std::string& out) {
  std::string_view word = ReadWordRun();
  out.resize(word.size());
  for (std::size_t i = 0; i < word.size(); ++i) out[i] = kUpperAsciiBytes[static_cast<unsigned char>(word[i])];
}

}  // namespace TextScript

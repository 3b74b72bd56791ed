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

template <typename Accept>
std::string_view ScannerState::ReadRun(Accept accept) {
  // No line end is part of a run, so it can be taken from the text as it stands; only characters
  // on the push-back stack need a copy.
  spill_.clear();
  while (pushBackCount > 0) {
    int c = Read();
    if (!accept(c)) {
      Unread(c);
      return spill_;
    }
    spill_.push_back(static_cast<char>(c));
  }
  const char* begin = cursor;
  while (accept(static_cast<unsigned char>(*cursor))) ++cursor;
  lastRead = 0;
  if (spill_.empty()) return std::string_view(begin, static_cast<std::size_t>(cursor - begin));
  spill_.append(begin, cursor);
  return spill_;
}

std::string_view ScannerState::ReadWordRun() {
  return ReadRun([](int c) { return IsWordChar(c); });
}

std::string_view ScannerState::ReadDigitRun() {
  return ReadRun([](int c) { return IsDigit(c); });
}

void ScannerState::ReadWord(std::string& out) {
  out = ReadWordRun();
  for (char& c : out) c = platform::ToUpperAscii(c);
}

void ScannerState::ReadDigits(std::string& out) { out = ReadDigitRun(); }

}  // namespace TextScript

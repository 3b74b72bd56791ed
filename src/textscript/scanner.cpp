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
void ScannerState::ReadRun(std::string& out, Accept accept) {
  out.clear();
  while (pushBackCount > 0) {
    int c = Read();
    if (!accept(c)) {
      Unread(c);
      return;
    }
    out.push_back(static_cast<char>(c));
  }
  // No line end is part of a run, so the rest can be taken from the text as it stands.
  const char* end = cursor;
  while (accept(static_cast<unsigned char>(*end))) ++end;
  out.append(cursor, end);
  cursor = end;
}

void ScannerState::ReadWord(std::string& out) {
  ReadRun(out, [](int c) { return IsWordChar(c); });
  for (char& c : out) c = platform::ToUpperAscii(c);
}

void ScannerState::ReadDigits(std::string& out) {
  ReadRun(out, [](int c) { return IsDigit(c); });
}

}  // namespace TextScript

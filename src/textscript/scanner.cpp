#include "textscript/scanner.h"

namespace TextScript {

void ScannerState::Start(std::string_view text) {
  textStart = text.data();
  cursor = (text.size() > 128 && text[0] == '\0') ? text.data() + 128 : text.data();
  line = 1;
  for (unsigned char& slot : pushBack) slot = 0xFF;
  pushBackCount = 0;
}

void ScannerState::ReadWord(std::string& out) {
  out.clear();
  for (;;) {
    int c = Read();
    if (!IsWordChar(c)) {
      Unread(c);
      return;
    }
    out.push_back(platform::ToUpperAscii(static_cast<char>(c)));
  }
}

void ScannerState::ReadDigits(std::string& out) {
  out.clear();
  for (;;) {
    int c = Read();
    if (!IsDigit(c)) {
      Unread(c);
      return;
    }
    out.push_back(static_cast<char>(c));
  }
}

}  // namespace TextScript

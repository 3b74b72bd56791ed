// The character level of the script scanner, shared by the script grammar's scanner, the judge
// table reader and the quoted-string reader: CR LF and a lone CR read as one LF, every LF read
// counts a line, and a small push-back stack.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "platform/text.h"

namespace TextScript {

struct ScannerState {
  int line = 1;
  const char* cursor = "";
  const char* textStart = "";
  const char* textEnd = cursor + 1;  // just after the NUL that ends the text
  unsigned char pushBack[4] = {0xFF, 0xFF, 0xFF, 0xFF};  // 0xFF in an empty place
  int pushBackCount = 0;
  int lastRead = 0;  // bytes of the text that the last Read took (0: none, or the stack)

  // text.data()[text.size()] must be NUL. A text longer than its 128-byte header that begins
  // with NUL is read from byte 128.
  void Start(std::string_view text);

  // 0 at the end of the text, which is never passed.
  int Read() {
    int c;
    if (pushBackCount > 0) {
      c = pushBack[--pushBackCount];
      pushBack[pushBackCount] = 0xFF;
      lastRead = 0;
    } else {
      c = static_cast<unsigned char>(*cursor);
      if (c == 0) {
        lastRead = 0;
        return 0;
      }
      lastRead = (c == '\r' && cursor[1] == '\n') ? 2 : 1;
      cursor += lastRead;
      if (c == '\r') c = '\n';
    }
    if (c == '\n') ++line;
    return c;
  }

  // Gives back c, the character that the last Read returned: a character read from the text is
  // read from it again, one from the push-back stack goes back there. The end of the text needs
  // neither: it reads as 0 again anyway.
  void Unread(int c) {
    if (c == 0) return;
    if (lastRead > 0 && pushBackCount == 0) {
      cursor -= lastRead;
      lastRead = 0;
      if (c == '\n') --line;
      return;
    }
    PushBack(c);
  }

  // Puts c on the push-back stack, to be read before the text.
  void PushBack(int c) {
    if (pushBackCount == 4) return;
    lastRead = 0;
    if (c == '\n') --line;
    pushBack[pushBackCount++] = static_cast<unsigned char>(c);
  }

  // Appends the rest of the line, up to but not including its end, to out (skips it when out is
  // null) and returns the line end that was read: '\n', or 0 at the end of the text.
  int ReadRestOfLine(std::string* out) {
    for (;;) {
      if (pushBackCount == 0) {
        const char* end = cursor + std::strcspn(cursor, "\r\n");
        if (out) out->append(cursor, end);
        cursor = end;
        return Read();
      }
      int c = Read();
      if (c == '\n' || c == 0) return c;
      if (out) out->push_back(static_cast<char>(c));
    }
  }

  // The character that the next Read returns, left unread (no line is counted).
  int Peek() const {
    if (pushBackCount > 0) return pushBack[pushBackCount - 1];
    return *cursor == '\r' ? '\n' : static_cast<unsigned char>(*cursor);
  }

  // Skips blanks (' ' and '\t'), and line ends too when lineEnds is set, counting the lines;
  // returns the character after them, left unread.
  int SkipBlanks(bool lineEnds = false);

  // A run of ASCII letters, digits, '_' and '@' (a word), or of digits, as it stands in the
  // text; the character that ends it stays unread. The view lasts until the next read.
  std::string_view ReadWordRun();
  std::string_view ReadDigitRun();
  // Appends a word to out, upper-cased.
  void AppendWord(std::string& out);

 private:
  template <typename Accepted>
  std::string_view ReadRun(Accepted accepted);

  std::string spill_;  // a run that began on the push-back stack
};

constexpr bool IsDigit(int c) { return c >= '0' && c <= '9'; }
constexpr bool IsAsciiLetter(int c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool IsWordChar(int c) { return IsAsciiLetter(c) || IsDigit(c) || c == '_' || c == '@'; }

// Upper-cases a word (ASCII letters, digits, '_' and '@') in place.
void UpperCaseWord(char* word, std::size_t length);

}  // namespace TextScript

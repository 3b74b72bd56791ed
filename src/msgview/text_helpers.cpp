#include "msgview/text_helpers.h"

#include "platform/text.h"

const char* ParseDecimal(const char* text, int* out) {
  // Unsigned, so that a run of digits too long for an int wraps instead of overflowing.
  unsigned value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) value = value * 10 + static_cast<unsigned>(*text - '0');
  if (out) *out = static_cast<int>(value);
  return text;
}

namespace {

bool IsIdentifierByte(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '@';
}

}  // namespace

const char* CopyIdentifierUpper(const char* text, char* out, std::size_t size) {
  std::size_t n = 0;
  for (; IsIdentifierByte(*text); ++text)
    if (n + 1 < size) out[n++] = platform::ToUpperAscii(*text);
  if (size) out[n] = '\0';
  return text;
}

// Shift-JIS (code page 932) helpers: every engine text is CP932 bytes; UTF-8 exists only at the
// platform boundary.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Lead bytes of a double-byte character: 0x81-0x9F and 0xE0-0xFC.
constexpr bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

constexpr char ToUpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Compares with only the ASCII letters folded; double-byte characters compare whole, so a trail
// byte that looks like a letter is never folded. Returns <0, 0, >0 like strcmp.
int CompareNoCaseAscii(std::string_view a, std::string_view b);
inline bool EqualsNoCaseAscii(std::string_view a, std::string_view b) {
  // A search passes names that mostly differ in their first byte, which always starts a
  // character and so always folds; the names it finds mostly match byte for byte, which one
  // memory compare settles.
  if (a.size() != b.size()) return false;
  if (a.empty()) return true;
  return ToUpperAscii(a[0]) == ToUpperAscii(b[0]) && (a == b || CompareNoCaseAscii(a, b) == 0);
}

// The same for UTF-8 text (names on disk, font families): every ASCII letter folds, byte by byte,
// since no byte of a UTF-8 multi-byte character is ASCII. The CP932 rule above misreads such
// bytes as lead bytes and would leave the letter after them unfolded.
bool EqualsNoCaseUtf8(std::string_view a, std::string_view b);

// The text with its ASCII letters upper-cased; double-byte characters are kept whole. Two texts
// give the same result exactly when EqualsNoCaseAscii holds, so it can key a hash table.
std::string UpperCaseAscii(std::string_view text);

// Length of the longest prefix of text that holds at most maxBytes bytes and does not end
// inside a double-byte character.
std::size_t CharBoundaryPrefix(std::string_view text, std::size_t maxBytes);

// Copies text into out[0..capacity-1] with a NUL, cut at a character boundary. capacity >= 1.
void CopyBounded(char* out, std::size_t capacity, std::string_view text);

// CP932 <-> UTF-8 through iconv "CP932". Bytes that do not convert become '?' going to UTF-8;
// text that has no CP932 form gives nullopt going back.
std::string Cp932ToUtf8(std::string_view cp932);
std::optional<std::string> Utf8ToCp932(std::string_view utf8);

}  // namespace platform

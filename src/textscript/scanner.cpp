#include "textscript/scanner.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace TextScript {

namespace {

// Runs and words are handled eight bytes at a time: in a build that traces every comparison and
// pointer step, a loop over single characters is what a table file costs to read.
static_assert(std::endian::native == std::endian::little, "the first byte of the text is the lowest");

constexpr std::uint64_t kOnes = 0x0101010101010101;
constexpr std::uint64_t kHigh = kOnes * 0x80;

// Bit 7 of each byte of x whose low seven bits are at least lo (lo <= 0x80): with bit 7 set
// first, subtracting lo from a byte never borrows from the next.
constexpr std::uint64_t AtLeast(std::uint64_t x, unsigned lo) { return ((x | kHigh) - kOnes * lo) & kHigh; }

// Bit 7 of each ASCII byte of x from lo to hi.
constexpr std::uint64_t Between(std::uint64_t x, unsigned lo, unsigned hi) {
  return ~x & AtLeast(x, lo) & ~AtLeast(x, hi + 1);
}

constexpr std::uint64_t WordBytes(std::uint64_t x) {
  return Between(x, '0', '9') | Between(x, '@', 'Z') | Between(x, '_', '_') | Between(x, 'a', 'z');
}

constexpr std::uint64_t DigitBytes(std::uint64_t x) { return Between(x, '0', '9'); }

static_assert(WordBytes(0x5F5A41403930) == 0x808080808080 && WordBytes(0x7B7A61602F) == 0x80800000);
static_assert(WordBytes(0xC1E1) == 0 && DigitBytes(0x3A39302F) == 0x808000);

}  // namespace

void UpperCaseWord(char* word, std::size_t length) {
  // Of the word bytes only the lower-case letters have both 0x40 and 0x20 set (digits lack 0x40),
  // so clearing 0x20 wherever 0x40 is set upper-cases them.
  for (std::size_t at = 0; at < length; at += 8) {
    std::size_t n = std::min<std::size_t>(8, length - at);
    std::uint64_t x = 0;
    std::memcpy(&x, word + at, n);
    x &= ~((x & (kOnes * 0x40)) >> 1);
    std::memcpy(word + at, &x, n);
  }
}

void ScannerState::Start(std::string_view text) {
  textStart = text.data();
  textEnd = text.data() + text.size() + 1;
  cursor = (text.size() > 128 && text[0] == '\0') ? text.data() + 128 : text.data();
  line = 1;
  for (unsigned char& slot : pushBack) slot = 0xFF;
  pushBackCount = 0;
  lastRead = 0;
}

int ScannerState::SkipBlanks(bool lineEnds) {
  while (pushBackCount > 0) {
    int c = Read();
    if (c != ' ' && c != '\t' && !(lineEnds && c == '\n')) {
      Unread(c);
      return c;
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
  return Peek();
}

template <typename Accepted>
std::string_view ScannerState::ReadRun(Accepted accepted) {
  // No line end is part of a run, so it can be taken from the text as it stands; only characters
  // on the push-back stack need a copy.
  bool spilled = pushBackCount > 0;
  if (spilled) {
    spill_.clear();
    while (pushBackCount > 0) {
      int c = Read();
      if (!accepted(static_cast<std::uint64_t>(c))) {
        Unread(c);
        return spill_;
      }
      spill_.push_back(static_cast<char>(c));
    }
  }
  // The NUL at the end of the text ends every run, so the bytes read never pass textEnd; past
  // it the eight bytes are zeros, which no run takes.
  const char* begin = cursor;
  for (;;) {
    std::uint64_t x = 0;
    std::size_t available = static_cast<std::size_t>(textEnd - cursor);
    std::memcpy(&x, cursor, available < 8 ? available : 8);
    std::uint64_t stops = ~accepted(x) & kHigh;
    if (stops) {
      cursor += std::countr_zero(stops) / 8;
      break;
    }
    cursor += 8;
  }
  lastRead = 0;
  if (!spilled) return std::string_view(begin, static_cast<std::size_t>(cursor - begin));
  spill_.append(begin, cursor);
  return spill_;
}

std::string_view ScannerState::ReadWordRun() {
  return ReadRun([](std::uint64_t x) { return WordBytes(x); });
}

std::string_view ScannerState::ReadDigitRun() {
  return ReadRun([](std::uint64_t x) { return DigitBytes(x); });
}

void ScannerState::AppendWord(std::string& out) {
  std::string_view word = ReadWordRun();
  std::size_t at = out.size();
  out.append(word);
  UpperCaseWord(out.data() + at, word.size());
}

}  // namespace TextScript

// yylex: the script's tokens from the group's scanner state.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "textscript/script_group.h"
#include "textscript/tokens.h"

namespace TextScript {

std::string g_TokenBuffer;

namespace {

struct Keyword {
  std::string_view name;
  int token;
};

constexpr Keyword kKeywords[] = {
    {"GRP", GRP},   {"CHR", CHR}, {"CHL", CHL}, {"LAB", LAB},   {"WAV", WAV},
    {"PST", PST},   {"SEL", SEL}, {"RMS", RMS}, {"CLM", CLM},   {"LGR", LGR},
    {"VOI", VOI},   {"FLS", FLS}, {"JMP", JMP}, {"RJP", RJP},   {"PJP", PJP},
    {"RSP", RSP},   {"RST", RST}, {"RSX", RSX}, {"SFS", SFS},   {"DON", DON},
    {"DOF", DOF},   {"TOF", TOF}, {"IVG", IVG}, {"SSL", SSL},   {"END", END},
    {"END1", END1}, {"END2", END2}, {"SED", SED}, {"DGR", DGR}, {"S1A", S1A},
    {"S1B", S1B},   {"S1M", S1M}, {"S2A", S2A}, {"S2B", S2B},   {"S2M", S2M},
};

HeapText TokenText() { return CopyHeapText(g_TokenBuffer.data(), g_TokenBuffer.size()); }

// Lines join the block while each begins with a lead byte; the scanner then supplies the NL that
// ends the block, also at the end of the text.
HeapText ReadTextBlock(ScannerState& s) {
  g_TokenBuffer.clear();
  for (;;) {
    if (s.ReadRestOfLine(&g_TokenBuffer) == 0) {
      s.PushBack('\n');
      break;
    }
    int next = s.Read();
    if (!platform::IsLeadByte(static_cast<unsigned char>(next))) {
      s.Unread(next);
      s.PushBack('\n');  // the line end, read again as the NL after the block
      break;
    }
    s.Unread(next);
    g_TokenBuffer.push_back('\n');
  }
  return TokenText();
}

// The rest of the line into the token buffer; the line end stays unread.
void ReadRestOfLineToken(ScannerState& s) {
  g_TokenBuffer.clear();
  s.Unread(s.ReadRestOfLine(&g_TokenBuffer));
}

// A word as a token value: upper-cased, as every word of a script is.
HeapText UpperCased(std::string_view word) {
  HeapText text = CopyHeapText(word.data(), word.size());
  UpperCaseWord(text.get(), word.size());
  return text;
}

// A name of up to four bytes as one number, its first byte lowest. Keywords are looked up by
// this number in sorted order: a search by name costs a traced memcmp per keyword in the fuzz
// build.
constexpr std::uint32_t KeywordKey(std::string_view name) {
  std::uint32_t key = 0;
  for (std::size_t i = name.size(); i-- > 0;) key = key << 8 | static_cast<unsigned char>(name[i]);
  return key;
}

struct KeyedKeyword {
  std::uint32_t key;
  int token;
};

// A keyword that does not fit its key, or two with one key, stops the build (a throw is not a
// constant expression).
constexpr auto kKeywordsByKey = [] {
  std::array<KeyedKeyword, std::size(kKeywords)> table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (kKeywords[i].name.empty() || kKeywords[i].name.size() > sizeof(std::uint32_t)) throw "a keyword outside its key";
    table[i] = {KeywordKey(kKeywords[i].name), kKeywords[i].token};
  }
  std::sort(table.begin(), table.end(), [](const KeyedKeyword& a, const KeyedKeyword& b) { return a.key < b.key; });
  for (std::size_t i = 1; i < table.size(); ++i)
    if (table[i - 1].key == table[i].key) throw "two keywords with one key";
  return table;
}();

int KeywordToken(ScannerState& s) {
  std::string_view word = s.ReadWordRun();
  char upper[sizeof(std::uint32_t)];
  if (word.size() > sizeof upper) return BAD_COMMAND;
  std::memcpy(upper, word.data(), word.size());
  UpperCaseWord(upper, word.size());
  const std::uint32_t key = KeywordKey({upper, word.size()});
  const auto* found = std::lower_bound(kKeywordsByKey.begin(), kKeywordsByKey.end(), key,
                                       [](const KeyedKeyword& keyword, std::uint32_t k) { return keyword.key < k; });
  return found != kKeywordsByKey.end() && found->key == key ? found->token : BAD_COMMAND;
}

}  // namespace

int yylex(HeapText* value, ScriptStateGroup& group) {
  ScannerState& s = group.scanner;
  for (;;) {
    int c;
    do c = s.Read();
    while (c == ' ' || c == '\t');
    if (c == 0) return 0;
    if (c == 0x81) {  // the full-width number sign begins a separator line
      int d = s.Read();
      if (d == 0x94) {
        ReadRestOfLineToken(s);
        return SHARP_LINE;
      }
      s.Unread(d);
    }
    if (platform::IsLeadByte(static_cast<unsigned char>(c))) {
      s.Unread(c);
      *value = ReadTextBlock(s);
      return TEXT;
    }
    if (c == '\n') return NL;
    if (c == '@') return AT;
    if (c == '/') {  // "//" and "///" begin a comment, "////" a separator line
      int d = s.Read();
      if (d != '/') {
        s.Unread(d);
        return '/';
      }
      int e = s.Read();
      if (e == '/') {
        int f = s.Read();
        if (f == '/') {
          ReadRestOfLineToken(s);
          return SLASH_LINE;
        }
        s.Unread(f);
      } else {
        s.Unread(e);
      }
      s.Unread(s.ReadRestOfLine(nullptr));
      continue;
    }
    if (c == '.') {
      int d = s.Read();
      if (IsAsciiLetter(d) || d == '_') {
        s.Unread(d);
        return KeywordToken(s);
      }
      // The full stop is dropped: a digit starts a number, anything else comes back as itself.
      if (!IsDigit(d)) return d;
      c = d;
    }
    if (IsDigit(c)) {
      s.Unread(c);
      std::string_view digits = s.ReadDigitRun();
      *value = CopyHeapText(digits.data(), digits.size());
      return WORD;
    }
    if (IsAsciiLetter(c)) {
      s.Unread(c);
      *value = UpperCased(s.ReadWordRun());
      return WORD;
    }
    return c;
  }
}

}  // namespace TextScript

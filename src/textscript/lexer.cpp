// yylex: the script's tokens from the group's scanner state.
#include <string>

#include "script_grammar.h"
#include "textscript/script_group.h"

namespace TextScript {

using Token = ScriptParser::token;

// The token text being collected; a growing buffer, so that tokens of any length compile whole.
std::string g_TokenBuffer;

namespace {

struct Keyword {
  const char* name;
  int token;
};

constexpr Keyword kKeywords[] = {
    {"GRP", Token::GRP},   {"CHR", Token::CHR}, {"CHL", Token::CHL}, {"LAB", Token::LAB},   {"WAV", Token::WAV},
    {"PST", Token::PST},   {"SEL", Token::SEL}, {"RMS", Token::RMS}, {"CLM", Token::CLM},   {"LGR", Token::LGR},
    {"VOI", Token::VOI},   {"FLS", Token::FLS}, {"JMP", Token::JMP}, {"RJP", Token::RJP},   {"PJP", Token::PJP},
    {"RSP", Token::RSP},   {"RST", Token::RST}, {"RSX", Token::RSX}, {"SFS", Token::SFS},   {"DON", Token::DON},
    {"DOF", Token::DOF},   {"TOF", Token::TOF}, {"IVG", Token::IVG}, {"SSL", Token::SSL},   {"END", Token::END},
    {"END1", Token::END1}, {"END2", Token::END2}, {"SED", Token::SED}, {"DGR", Token::DGR}, {"S1A", Token::S1A},
    {"S1B", Token::S1B},   {"S1M", Token::S1M}, {"S2A", Token::S2A}, {"S2B", Token::S2B},   {"S2M", Token::S2M},
};

HeapText TokenText() { return CopyHeapText(g_TokenBuffer.data(), g_TokenBuffer.size()); }

// Lines join the block while each begins with a lead byte; the scanner then supplies the NL that
// ends the block, also at the end of the text.
HeapText ReadTextBlock(ScannerState& s) {
  g_TokenBuffer.clear();
  for (;;) {
    if (s.ReadRestOfLine(&g_TokenBuffer) == 0) break;
    int next = s.Read();
    s.Unread(next);
    if (!platform::IsLeadByte(static_cast<unsigned char>(next))) break;
    g_TokenBuffer.push_back('\n');
  }
  s.Unread('\n');
  return TokenText();
}

// The rest of the line into the token buffer; the line end stays unread.
void ReadRestOfLineToken(ScannerState& s) {
  g_TokenBuffer.clear();
  s.Unread(s.ReadRestOfLine(&g_TokenBuffer));
}

int KeywordToken(ScannerState& s) {
  s.ReadWord(g_TokenBuffer);
  for (const Keyword& keyword : kKeywords)
    if (g_TokenBuffer == keyword.name) return keyword.token;
  throw ScriptError2(s.line, "コマンド名が違います。");
}

}  // namespace

int yylex(ScriptParser::value_type* value, ScriptStateGroup& group) {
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
        return Token::SHARP_LINE;
      }
      s.Unread(d);
    }
    if (platform::IsLeadByte(static_cast<unsigned char>(c))) {
      s.Unread(c);
      value->emplace<HeapText>(ReadTextBlock(s));
      return Token::TEXT;
    }
    if (c == '\n') return Token::NL;
    if (c == '@') return Token::AT;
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
          return Token::SLASH_LINE;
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
      s.ReadDigits(g_TokenBuffer);
      value->emplace<HeapText>(TokenText());
      return Token::WORD;
    }
    if (IsAsciiLetter(c)) {
      s.Unread(c);
      s.ReadWord(g_TokenBuffer);
      value->emplace<HeapText>(TokenText());
      return Token::WORD;
    }
    return c;
  }
}

}  // namespace TextScript

// The script parser. It behaves exactly as the LALR(1) automaton with default reductions of this
// grammar (56 rules):
//
//   script: items                         separators: separator | separators separator
//   items: (empty) | items item           separator: NL | SHARP_LINE NL | SLASH_LINE NL
//   item: command | separators            command: one line of kCommands, ending with NL
//
// A token is read only when the automaton needs it to decide. So a command's node is made as
// soon as its NL is taken, with the line that follows; a run of separators becomes one
// PAGEBREAK once the token after it has been read (the one shift/reduce conflict, on separator
// tokens after separators, goes to the shift, which keeps each run maximal); and an error is
// raised at the first token that the automaton cannot take. The parser then reads nothing more
// and returns the error, so that it is thrown once the parser is gone: an exception that had to
// unwind the parser's token values would cost the sanitizers a stack walk per frame.
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>

#include "foundation/exception.h"
#include "textscript/opcodes.h"
#include "textscript/parser.h"
#include "textscript/script_group.h"
#include "textscript/tokens.h"
#include "textscript/variables.h"

namespace TextScript {

namespace {

// What follows the keyword of a command line, up to its NL.
enum class Shape {
  None,           // NL
  Word,           // WORD NL
  OptionalWord,   // [WORD] NL
  OneOrTwoWords,  // WORD [WORD] NL
  Text,           // TEXT NL
  WordText,       // WORD TEXT NL
  Compare,        // WORD ('=' | '<' | '>') WORD WORD NL
  Assign,         // WORD ('=' | '+' | '-') WORD NL
};

// After the line: register the first operand, or the first two, as variables; or require a
// word of one character.
enum class Check { None, RegisterFirst, RegisterTwo, OneCharacter };

struct Command {
  int token;
  Opcode opcode;
  Shape shape;
  Check check;
};

constexpr Command kCommands[] = {
    {TEXT, OP_MESSAGE, Shape::None, Check::None},  // the text block is the operand itself
    {SEL, OP_SEL, Shape::WordText, Check::None},
    {RMS, OP_RMS, Shape::Text, Check::None},
    {CLM, OP_CLM, Shape::Text, Check::None},
    {GRP, OP_GRP, Shape::OneOrTwoWords, Check::None},
    {CHR, OP_CHR, Shape::Word, Check::None},
    {CHL, OP_CHL, Shape::Word, Check::None},
    {LGR, OP_LGR, Shape::Word, Check::None},
    {WAV, OP_WAV, Shape::Word, Check::None},
    {VOI, OP_VOI, Shape::Word, Check::None},
    {AT, OP_VOI, Shape::Word, Check::None},
    {S1A, OP_S1A, Shape::Word, Check::None},
    {S1B, OP_S1B, Shape::Word, Check::None},
    {S1M, OP_S1M, Shape::None, Check::None},
    {S2A, OP_S2A, Shape::Word, Check::None},
    {S2B, OP_S2B, Shape::Word, Check::None},
    {S2M, OP_S2M, Shape::None, Check::None},
    {FLS, OP_FLS, Shape::Word, Check::None},
    {JMP, OP_JMP, Shape::Word, Check::None},
    {RJP, OP_RJP, Shape::Word, Check::None},
    {PJP, OP_PJP, Shape::Compare, Check::RegisterTwo},
    {PST, OP_PST, Shape::Assign, Check::RegisterFirst},
    {RSP, OP_RSP, Shape::Word, Check::RegisterFirst},
    {RST, OP_RST, Shape::Word, Check::OneCharacter},
    {RSX, OP_RSX, Shape::Word, Check::OneCharacter},
    {SFS, OP_SFS, Shape::Word, Check::None},
    {DGR, OP_DGR, Shape::Word, Check::None},
    {DON, OP_DON, Shape::Word, Check::RegisterFirst},
    {DOF, OP_DOF, Shape::None, Check::None},
    {TOF, OP_TOF, Shape::None, Check::None},
    {IVG, OP_IVG, Shape::Word, Check::None},
    {SSL, OP_SSL, Shape::Word, Check::None},
    {END, OP_END, Shape::OptionalWord, Check::None},
    {END1, OP_END1, Shape::OptionalWord, Check::None},
    {END2, OP_END2, Shape::OptionalWord, Check::None},
    {SED, OP_SED, Shape::None, Check::None},
    {LAB, OP_LAB, Shape::Word, Check::None},
};

// The place in kCommands of each token from WORD to S2M, or -1: one look-up instead of a search,
// whose every comparison the fuzz build traces.
constexpr int kFirstToken = WORD;
constexpr int kLastToken = S2M;
constexpr auto kCommandIndex = [] {
  std::array<std::int8_t, kLastToken - kFirstToken + 1> index{};
  index.fill(-1);
  for (std::size_t i = 0; i < std::size(kCommands); ++i) {
    std::int8_t& place = index[kCommands[i].token - kFirstToken];
    if (place != -1) throw "a command listed twice";  // stops the build: the first would no longer win
    place = static_cast<std::int8_t>(i);
  }
  return index;
}();

const Command* FindCommand(int token) {
  if (token < kFirstToken || token > kLastToken) return nullptr;
  int i = kCommandIndex[token - kFirstToken];
  return i < 0 ? nullptr : &kCommands[i];
}

bool IsSeparatorToken(int token) { return token == NL || token == SHARP_LINE || token == SLASH_LINE; }

class ScriptParser {
 public:
  // Page breaks are numbered 1, 2, ... in list order, after those the group already has.
  explicit ScriptParser(ScriptStateGroup& group) : group_(group) {
    for (const ScriptStateNode* node = group.Head(); node; node = node->Next())
      if (node->opcode == OP_PAGEBREAK) ++pages_;
  }

  // The first error, or null.
  ParseResult Parse() {
    while (Peek() != TOKEN_END && !error_.message) {
      if (IsSeparatorToken(Peek())) Separators();
      else ParseCommand();
    }
    return error_;
  }

 private:
  // The lookahead, read when first needed; after an error no more is read and TOKEN_END comes
  // back.
  int Peek() {
    if (error_.message) return TOKEN_END;
    if (!haveToken_) {
      value_.reset();
      token_ = yylex(&value_, group_);
      haveToken_ = true;
      if (token_ == BAD_COMMAND) {
        Fail(kBadCommand, true);
        return TOKEN_END;
      }
    }
    return token_;
  }

  HeapText Take() {
    haveToken_ = false;
    return std::move(value_);
  }

  void Fail(const char* message, bool fromScanner = false) {
    if (!error_.message) error_ = {message, fromScanner};
  }

  HeapText Expect(int token) {
    if (Peek() != token) {
      Fail("syntax error");
      return {};
    }
    return Take();
  }

  void Separators() {
    do {
      int token = Peek();
      Take();
      if (token != NL) Expect(NL);
    } while (IsSeparatorToken(Peek()));
    if (!error_.message) Append(OP_PAGEBREAK, 0, {});
  }

  void ParseCommand() {
    const Command* command = FindCommand(Peek());
    if (!command) return Fail("syntax error");
    HeapText operands[3];
    int count = 0;
    char subOp = 0;
    HeapText first = Take();
    if (command->token == TEXT) operands[count++] = std::move(first);

    switch (command->shape) {
      case Shape::None:
        break;
      case Shape::Word:
        operands[count++] = Expect(WORD);
        break;
      case Shape::OptionalWord:
        if (Peek() == WORD) operands[count++] = Take();
        break;
      case Shape::OneOrTwoWords:
        operands[count++] = Expect(WORD);
        if (Peek() == WORD) operands[count++] = Take();
        break;
      case Shape::Text:
        operands[count++] = Expect(TEXT);
        break;
      case Shape::WordText:
        operands[count++] = Expect(WORD);
        operands[count++] = Expect(TEXT);
        break;
      case Shape::Compare:
      case Shape::Assign: {
        operands[count++] = Expect(WORD);
        const char* operators = command->shape == Shape::Compare ? "=<>" : "=+-";
        int op = Peek();
        if (op <= 0 || op > 0xFF || !std::strchr(operators, op)) return Fail("syntax error");
        Take();
        subOp = static_cast<char>(op);
        operands[count++] = Expect(WORD);
        if (command->shape == Shape::Compare) operands[count++] = Expect(WORD);
        break;
      }
    }
    Expect(NL);
    if (error_.message) return;

    switch (command->check) {
      case Check::None:
        break;
      case Check::RegisterFirst:
        RegisterVariable(operands[0].get(), 0);
        break;
      case Check::RegisterTwo:  // a before b: names of one hash keep this order in the table
        RegisterVariable(operands[0].get(), 0);
        RegisterVariable(operands[1].get(), 0);
        break;
      case Check::OneCharacter:
        if (operands[0][0] == '\0' || operands[0][1] != '\0') return Fail("変数名は１文字にして下さい");
        break;
    }
    Append(command->opcode, subOp, {operands, operands + count});
  }

  struct Operands {
    HeapText* begin;
    HeapText* end;
  };

  void Append(Opcode opcode, char subOp, Operands operands) {
    NodePtr owned(group_.CreateNode());
    ScriptStateNode& node = *owned;  // checked once here, not on every access in the fuzz build
    node.opcode = opcode;
    node.subOp = static_cast<std::uint8_t>(subOp);
    for (HeapText* operand = operands.begin; operand != operands.end; ++operand)
      node.AddParam(NewValueNode(&group_, VALUE_TEXT, std::move(*operand)));
    if (opcode == OP_PAGEBREAK) node.page = ++pages_;
    group_.AppendNode(std::move(owned));
  }

  static constexpr const char* kBadCommand = "コマンド名が違います。";

  ScriptStateGroup& group_;
  int token_ = TOKEN_END;
  HeapText value_;
  bool haveToken_ = false;
  std::int32_t pages_ = 0;
  ParseResult error_;
};

}  // namespace

ParseResult yyparse(ScriptStateGroup& group) { return ScriptParser(group).Parse(); }

void yyerror(const ScriptStateGroup& group, const char* message) {
  DebugPrintf("%s(%d): %s\n", group.fileName.c_str(), -1, message);
  ThrowException(group.fileName.c_str(), group.scanner.line, 0, nullptr, "%s", message);
}

}  // namespace TextScript

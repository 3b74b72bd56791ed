/*
 * Turns script errors into readable text and into the engine's exception. A ScriptError2 formats
 * its message into its own array while it is constructed, a plain code is looked up in a fixed
 * table, and ThrowScriptFailure prints a debug line before it throws.
 */
#include "textscript/script_error.h"

#include <cstdarg>
#include <cstdio>

#include "foundation/exception.h"
#include "foundation/format.h"
#include "platform/text.h"

namespace TextScript {

namespace {

// A text's position is its code, so entries must stay in numeric order: code 9 picks the tenth
// entry, "0009".
constexpr const char* kErrorTexts[] = {
    "0000: None",
    "0001: 不明なコマンドです",
    "0002: 文字列の書き方に間違いがあります",
    "0003: ラベルはすでに定義されています",
    "0004: ラベルが定義されていません",
    "0005: 使われている変数は存在しません",
    "0006: パラメータの指定に間違いがあります",
    "0007: 対応する IF コマンドがありません",
    "0008: 対応する WHILE / SWITCH コマンドがありません",
    "0009: 計算式に間違いがあります",
    "0010: 音楽番号が範囲を超えています",
    "0011: CG番号が範囲を超えています",
    "0012: CGデータがロードされていません",
    "0013: スプライトが作成されていません",
    "0014: メニューが見つかりません",
    "0015: 文字列以外で全角文字が使われています",
};

}  // namespace

ScriptError2::ScriptError2(int errorLine, const char* fmt, ...) : line(errorLine) {
  va_list args;
  va_start(args, fmt);
  // The first vsnprintf uses up args, so a second formatting pass needs its own copy, taken
  // beforehand.
  va_list again;
  va_copy(again, args);
  int length = std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  // Only a text that does not fit needs the whole of it, to be cut at a character boundary.
  if (length < 0) text[0] = '\0';
  else if (static_cast<std::size_t>(length) >= sizeof text) platform::CopyBounded(text, sizeof text, FormatTextV(fmt, again));
  va_end(again);
}

const char* ScriptErrorText(int code) {
  constexpr int count = static_cast<int>(sizeof kErrorTexts / sizeof kErrorTexts[0]);
  return kErrorTexts[(code >= 0 && code < count) ? code : 0];
}

void ThrowScriptFailure(const char* kind, const char* fileName, int line, const char* text) {
  DebugPrintf("%s(%d): %s Error: %s\n", fileName, line, kind, text);
  // The text goes through "%s" because a percent sign in it would otherwise be read as a
  // conversion.
  ThrowException(fileName, line, 0, nullptr, "%s", text);
}

}  // namespace TextScript

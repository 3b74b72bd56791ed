// What the message command and the page wait share about the window's text: its view, the font
// re-made after the settings changed it, and a text printed at once.
#pragma once

#include <cstdint>
#include <string>

namespace TextScript {
class DxMessView2;
}

TextScript::DxMessView2* MessageView();

// The face "FontName" of the settings at the view's size and line pitch.
void RemakeMessageFont(TextScript::DxMessView2* view);

// Without delay: a text that opens with "【" (a speaker's line) on the current line, any other
// one line down.
void PrintMessageAtOnce(TextScript::DxMessView2* view, const std::string& text, std::uint32_t colour);

// Per-character callback of a typing message: throws ScriptException 3 when the settings changed
// the font, so that the message is typed again in the new one.
void CheckMessageAbort(std::uintptr_t argument);

// The characters the dialogs, menus and message boxes have shown. The UI font holds the Japanese
// glyph ranges and every character noted here, so a rare kanji of a name, a save comment or a
// face name shows as itself; a text is noted where it is converted for display.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A CP932 text converted for display, its characters noted.
std::string UiText(std::string_view cp932);
// A menu or button caption converted for display, the access key marker dropped, its
// characters noted.
std::string UiCaption(const std::string& caption);
// Notes the characters of a UTF-8 text being shown (those of the basic plane).
void NoteUiText(std::string_view utf8);
// Moves on whenever a note adds a character: the atlas is stale when it was built before.
std::uint64_t UiGlyphGeneration();
// Every character noted so far, ascending.
std::vector<char32_t> NotedUiCharacters();

// Glyph ranges for a font atlas: zero-ended pairs of first and last code point, the zero-ended
// base ranges joined with every noted character.
std::vector<std::uint16_t> UiGlyphRanges(const std::uint16_t* base);

}  // namespace platform

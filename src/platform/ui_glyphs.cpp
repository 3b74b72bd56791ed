/*
 * Collects the characters of displayed texts in one process-wide set and turns them into glyph
 * ranges for a font atlas. UiText and UiCaption convert a text and note its characters on the way.
 * A generation number grows when a text brings new characters, so a font built earlier can tell
 * that it is out of date.
 */
#include "platform/ui_glyphs.h"

#include <algorithm>
#include <set>
#include <utility>

#include "platform/menu.h"
#include "platform/text.h"

namespace platform {

namespace {

struct Noted {
  std::set<char32_t> characters;
  std::uint64_t generation = 0;
};

Noted& State() {
  static Noted noted;
  return noted;
}

// The next code point of well-formed UTF-8 (iconv made it); 0 at a broken sequence.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(at);
  int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || at + length > text.size()) {
    ++at;
    return 0;
  }
  // Masks off the length bits of the lead byte: E3 81 82 starts as 3, then takes six bits from
  // each following byte, giving 0x3042.
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) c = (c << 6) | (byte(at + i) & 0x3F);
  at += length;
  return c;
}

}  // namespace

std::string UiText(std::string_view cp932) {
  std::string utf8 = Cp932ToUtf8(cp932);
  NoteUiText(utf8);
  return utf8;
}

std::string UiCaption(const std::string& caption) {
  std::string utf8 = MenuLabel(caption);
  NoteUiText(utf8);
  return utf8;
}

void NoteUiText(std::string_view utf8) {
  Noted& noted = State();
  bool added = false;
  for (std::size_t at = 0; at < utf8.size();) {
    char32_t c = NextCodePoint(utf8, at);
    // The atlas holds glyphs of the basic plane only; CP932 has nothing beyond it.
    if (c >= 0x20 && c <= 0xFFFF && noted.characters.insert(c).second) added = true;
  }
  // Once per text, however many characters are new; a repeated text leaves the number alone.
  if (added) ++noted.generation;
}

std::uint64_t UiGlyphGeneration() { return State().generation; }

std::vector<char32_t> NotedUiCharacters() {
  const std::set<char32_t>& characters = State().characters;
  return {characters.begin(), characters.end()};
}

std::vector<std::uint16_t> UiGlyphRanges(const std::uint16_t* base) {
  std::vector<std::pair<char32_t, char32_t>> ranges;
  for (const std::uint16_t* r = base; r && r[0]; r += 2) ranges.emplace_back(r[0], r[1]);
  for (char32_t c : State().characters) ranges.emplace_back(c, c);
  std::sort(ranges.begin(), ranges.end());
  std::vector<std::uint16_t> joined;
  for (const auto& [first, last] : ranges) {
    // Sorted input lets each range meet only the last joined one: 0x20-0xFF followed by 0x100
    // becomes 0x20-0x100. The max keeps a range lying inside, such as 0x41, from shortening it.
    if (!joined.empty() && first <= static_cast<char32_t>(joined.back()) + 1) {
      joined.back() = static_cast<std::uint16_t>(std::max<char32_t>(joined.back(), last));
    } else {
      joined.push_back(static_cast<std::uint16_t>(first));
      joined.push_back(static_cast<std::uint16_t>(last));
    }
  }
  // ImGui reads pairs up to this zero.
  joined.push_back(0);
  return joined;
}

}  // namespace platform

// A text as a list of draw items: characters and the control items that change the delay, the
// colour, the style and the waiting while a view types it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum DrawItemType : std::uint32_t {
  DRAWITEM_END = 0,
  DRAWITEM_CHAR = 1,     // a byte, or (lead << 8) | trail
  DRAWITEM_DELAY = 2,    // per-character delay in ms from here on
  DRAWITEM_NONE = 3,
  DRAWITEM_COLOUR = 4,   // text colour from here on, a COLORREF used as it stands
  DRAWITEM_BOLD = 5,     // 0 or 1
  DRAWITEM_WAIT = 6,     // waiting after characters off (0) or on (1)
  DRAWITEM_STRING = 7,   // a heap string the item owns; nothing in the view
  DRAWITEM_SHADOW = 8,   // 0 or 1
  DRAWITEM_OUTLINE = 9,  // 0 or 1
};

// Move-only, since a string item owns its text. value is pointer-sized for that text.
struct DrawItem {
  DrawItem() = default;
  DrawItem(std::uint32_t type, std::uintptr_t value) : type(type), value(value) {}
  // A string item holding a copy of text.
  static DrawItem String(std::string_view text);
  DrawItem(DrawItem&& other) noexcept;
  DrawItem& operator=(DrawItem&& other) noexcept;
  DrawItem(const DrawItem&) = delete;
  DrawItem& operator=(const DrawItem&) = delete;
  ~DrawItem();

  std::uint32_t type = DRAWITEM_END;
  std::uintptr_t value = 0;
};

// The hero's names that "#1" and "#2" stand for: 64-byte fields that need not end in a NUL. The
// game layer points them at its system data (it sits above this library); null stands for an
// empty name.
inline constexpr std::size_t kHeroNameBytes = 64;
extern const char* g_HeroFamilyName;
extern const char* g_HeroGivenName;

// The bytes of a name field up to its NUL, at most kHeroNameBytes.
std::string_view HeroName(const char* field);

// Appends the items of text and the end item. A lead byte and its trail become one character,
// "#1" and "#2" the characters of the hero's names (not expanded again), any other byte one
// character; a lead byte right before the NUL ends the text. The list grows with the text.
void TextToDrawItems(std::uint32_t word, std::vector<DrawItem>& items, const char* text);

// The text with "#1" and "#2" replaced by the hero's names, double-byte characters kept whole:
// what a view types for it, as bytes.
std::string ExpandHeroNames(const char* text);

// Half-width columns (1 a byte, 2 a double-byte character) up to a line-feed item; the item after
// it (or the end item) is returned through next.
int MeasureItemsToNewline(const DrawItem* items, const DrawItem** next);
// Skips n columns of characters and stops before one that does not fit in what is left.
const DrawItem* SkipItemColumns(const DrawItem* items, int n);

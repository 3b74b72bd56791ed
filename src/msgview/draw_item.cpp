/*
 * Turns text into a flat list of draw items, walks such lists by columns, and manages the heap
 * text of string items. ForEachCharacter alone splits bytes into characters and puts in the hero's
 * names, so the items of TextToDrawItems and the bytes of ExpandHeroNames agree.
 * MeasureItemsToNewline and SkipItemColumns take no length and rely on the end item to stop.
 */
#include "msgview/draw_item.h"

#include <cstring>
#include <utility>

#include "platform/text.h"

const char* g_HeroFamilyName = nullptr;
const char* g_HeroGivenName = nullptr;

DrawItem DrawItem::String(std::string_view text) {
  char* copy = new char[text.size() + 1];
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  return DrawItem(DRAWITEM_STRING, reinterpret_cast<std::uintptr_t>(copy));
}

// The source becomes an end item, so its destructor leaves the moved text alone and the text is
// deleted once.
DrawItem::DrawItem(DrawItem&& other) noexcept
    : type(std::exchange(other.type, DRAWITEM_END)), value(std::exchange(other.value, 0)) {}

DrawItem& DrawItem::operator=(DrawItem&& other) noexcept {
  if (this != &other) {
    // Frees the text held so far. Without the self test above, moving an item onto itself would
    // delete the text it should keep.
    this->~DrawItem();
    type = std::exchange(other.type, DRAWITEM_END);
    value = std::exchange(other.value, 0);
  }
  return *this;
}

DrawItem::~DrawItem() {
  // For the other types value is a plain number and owns nothing.
  if (type == DRAWITEM_STRING) delete[] reinterpret_cast<char*>(value);
}

std::string_view HeroName(const char* field) {
  if (!field) return {};
  // A name that fills all 64 bytes has no NUL, so the search is bounded.
  return std::string_view(field, strnlen(field, kHeroNameBytes));
}

namespace {

// Walks text character by character: a lead byte takes its trail (a lead byte before the end
// ends the text), and with names "#1" and "#2" stand for the hero's names, walked the same way
// without expansion. emit(code) gets each character.
template <class Emit>
void ForEachCharacter(std::string_view text, bool names, Emit emit) {
  for (std::size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (platform::IsLeadByte(c)) {
      if (i + 1 >= text.size() || text[i + 1] == '\0') return;
      // Lead 0x82 and trail 0xA0 give the code 0x82A0.
      emit(c << 8 | static_cast<unsigned char>(text[++i]));
    } else if (names && c == '#' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
      // Passing false keeps a name that itself contains "#1" from expanding without end. A lead
      // byte cut off at the end of a name ends only the name; the outer text goes on.
      ForEachCharacter(HeroName(text[++i] == '1' ? g_HeroFamilyName : g_HeroGivenName), false, emit);
    } else {
      emit(c);
    }
  }
}

}  // namespace

void TextToDrawItems(std::uint32_t, std::vector<DrawItem>& items, const char* text) {
  if (text) ForEachCharacter(text, true, [&](std::uint32_t code) { items.emplace_back(DRAWITEM_CHAR, code); });
  // Null text gets the end item too, so the list can always be walked.
  items.emplace_back();
}

std::string ExpandHeroNames(const char* text) {
  std::string out;
  if (!text) return out;
  ForEachCharacter(text, true, [&](std::uint32_t code) {
    // Only a double-byte code exceeds 0xFF; its lead byte goes out first.
    if (code > 0xFF) out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
  });
  return out;
}

namespace {

int Columns(const DrawItem& item) { return item.value > 0xFF ? 2 : 1; }

}  // namespace

int MeasureItemsToNewline(const DrawItem* items, const DrawItem** next) {
  int columns = 0;
  for (; items->type != DRAWITEM_END; ++items) {
    // Control items take no columns.
    if (items->type != DRAWITEM_CHAR) continue;
    if (items->value == '\n') {
      // The line feed is passed but not counted: "AB", line feed, "C" gives 2, with next at "C".
      ++items;
      break;
    }
    columns += Columns(*items);
  }
  if (next) *next = items;
  return columns;
}

const DrawItem* SkipItemColumns(const DrawItem* items, int n) {
  for (; items->type != DRAWITEM_END; ++items) {
    if (items->type != DRAWITEM_CHAR) continue;
    // A double-byte character is never split: n = 3 over two of them skips one and stops. A line
    // feed counts as one column here, and control items before the stopping character are already
    // passed.
    if (Columns(*items) > n) break;
    n -= Columns(*items);
  }
  return items;
}

/*
 * Looks up and changes menu items by command id, at whatever depth they sit, and turns stored
 * captions into display text. Lookups and radio checks share one depth-first walk, and the setters
 * and queries go through Find, so with duplicate ids they act on the first item in menu order.
 */
#include "platform/menu.h"

#include "platform/text.h"

namespace platform {

namespace {

// Visits an item before its children and stops the whole walk as soon as visit returns true.
template <typename Item, typename Visit>
bool ForEach(std::vector<Item>& items, Visit&& visit) {
  for (Item& item : items) {
    if (visit(item)) return true;
    if (ForEach(item.children, visit)) return true;
  }
  return false;
}

}  // namespace

MenuItem* Menu::Find(int id) {
  MenuItem* found = nullptr;
  ForEach(top_, [&](MenuItem& item) {
    // Id 0 is shared by submenus and separators, so it never matches.
    if (item.id == id && id != 0) found = &item;
    return found != nullptr;
  });
  return found;
}

const MenuItem* Menu::Find(int id) const { return const_cast<Menu*>(this)->Find(id); }

bool Menu::EnableItem(int id, bool enabled) {
  MenuItem* item = Find(id);
  if (item) item->enabled = enabled;
  return item != nullptr;
}

bool Menu::CheckItem(int id, bool checked) {
  MenuItem* item = Find(id);
  if (item) item->checked = checked;
  return item != nullptr;
}

bool Menu::CheckRadioItem(int first, int last, int id) {
  ForEach(top_, [&](MenuItem& item) {
    // For 10..12 and id 11, item 11 is checked and 10 and 12 cleared. An id outside the range
    // clears them all.
    if (item.id >= first && item.id <= last) item.checked = item.id == id;
    return false;
  });
  return Find(id) != nullptr;
}

bool Menu::SetCaption(int id, std::string caption) {
  MenuItem* item = Find(id);
  if (item) item->caption = std::move(caption);
  return item != nullptr;
}

bool Menu::RemoveTop(std::size_t position) {
  if (position >= top_.size()) return false;
  top_.erase(top_.begin() + static_cast<std::ptrdiff_t>(position));
  return true;
}

bool Menu::IsEnabled(int id) const {
  const MenuItem* item = Find(id);
  return item && item->enabled;
}

bool Menu::IsChecked(int id) const {
  const MenuItem* item = Find(id);
  return item && item->checked;
}

std::string MenuLabel(const std::string& caption) {
  std::string plain;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(caption[i]);
    // A double-byte character is copied whole, so its second byte is not tested as a marker.
    if (IsLeadByte(c) && i + 1 < caption.size()) {
      plain += caption.substr(i, 2);
      ++i;
    } else if (c == '&') {
      // "&File" gives "File" and "A&&B" gives "A&B"; a lone "&" at the end is dropped.
      if (i + 1 < caption.size() && caption[i + 1] == '&') plain += caption[++i];
    } else {
      plain += caption[i];
    }
  }
  return Cp932ToUtf8(plain);
}

}  // namespace platform

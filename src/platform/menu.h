// The menu model: items by command id with radio checks, greying and captions that change. The
// window draws it as its menu bar.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct MenuItem {
  int id = 0;               // 0 for submenus and separators
  std::string caption;      // CP932; "&" marks the access key, "&&" is a plain "&"
  bool separator = false;
  bool enabled = true;
  bool checked = false;
  std::vector<MenuItem> children;  // a submenu when not empty
};

class Menu {
 public:
  Menu() = default;
  explicit Menu(std::vector<MenuItem> top) : top_(std::move(top)) {}

  const std::vector<MenuItem>& Top() const { return top_; }
  MenuItem* Find(int id);
  const MenuItem* Find(int id) const;

  // Each returns false when no item has the id.
  bool EnableItem(int id, bool enabled);
  bool CheckItem(int id, bool checked);
  // Checks id and clears every other item of first..last.
  bool CheckRadioItem(int first, int last, int id);
  bool SetCaption(int id, std::string caption);
  // Deletes the top-level menu at position.
  bool RemoveTop(std::size_t position);

  bool IsEnabled(int id) const;
  bool IsChecked(int id) const;

 private:
  std::vector<MenuItem> top_;
};

// The caption as the menu bar shows it: UTF-8, the access key marker dropped.
std::string MenuLabel(const std::string& caption);

}  // namespace platform

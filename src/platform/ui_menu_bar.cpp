/*
 * Walks the menu tree in each frame and turns it into Dear ImGui menus; the id of a clicked item
 * travels back up the recursion as the return value, with 0 meaning that nothing was chosen.
 */
#include "platform/ui_menu_bar.h"

#include <imgui.h>

#include "platform/ui_glyphs.h"

namespace platform {

namespace {

int DrawItems(const std::vector<MenuItem>& items) {
  int chosen = 0;
  for (const MenuItem& item : items) {
    if (item.separator) {
      ImGui::Separator();
    } else if (!item.children.empty()) {
      if (ImGui::BeginMenu(UiCaption(item.caption).c_str(), item.enabled)) {
        // Only a nonzero id is taken, so an open submenu without a click keeps an id already
        // found.
        if (int id = DrawItems(item.children)) chosen = id;
        ImGui::EndMenu();
      }
    } else if (ImGui::MenuItem(UiCaption(item.caption).c_str(), nullptr, item.checked, item.enabled)) {
      chosen = item.id;
    }
  }
  return chosen;
}

}  // namespace

int DrawMenuBar(const Menu& menu, bool enabled) {
  int chosen = 0;
  if (ImGui::BeginMainMenuBar()) {
    for (const MenuItem& top : menu.Top()) {
      if (ImGui::BeginMenu(UiCaption(top.caption).c_str(), enabled && top.enabled)) {
        chosen = DrawItems(top.children);
        ImGui::EndMenu();
      }
    }
    ImGui::EndMainMenuBar();
  }
  return chosen;
}

}  // namespace platform

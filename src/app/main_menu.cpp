/*
 * Builds the menu bar as a tree of nested popups and the accelerator list beside it. The item ids
 * are written as plain numbers and must agree with the MenuCommand values, because the start-up
 * code picks the checked speed items by id.
 */
#include "app/main_menu.h"

#include "platform/input.h"

namespace {

using platform::MenuItem;

MenuItem Item(int id, const char* caption) { return MenuItem{id, caption}; }

// Popups carry id 0, as they only open their children and stand for no command.
MenuItem Popup(const char* caption, std::vector<MenuItem> children) {
  MenuItem popup{0, caption};
  popup.children = std::move(children);
  return popup;
}

MenuItem Separator() {
  MenuItem separator;
  separator.separator = true;
  return separator;
}

}  // namespace

platform::Menu BuildMainMenu() {
  std::vector<MenuItem> top;
  top.push_back(Popup("システム",
                      {
                          Popup("描画速度", {Item(40004, "通常"), Item(40005, "２倍速"), Item(40006, "４倍速"),
                                             Item(40007, "８倍速"), Item(40008, "１６倍速"), Item(40009, "自動")}),
                          Popup("メッセージ",
                                {Popup("表示", {Item(40017, "遅い"), Item(40018, "普通"), Item(40019, "速い"),
                                                Item(40020, "最速")}),
                                 Popup("オート速度", {Item(40022, "遅い"), Item(40023, "普通"), Item(40024, "速い"),
                                                     Item(40025, "最速")})}),
                          Item(40027, "サウンド設定"),
                          Item(40028, "システム設定"),
                          Item(40029, "名前変更"),
                          Item(40030, "マニュアル"),
                          Separator(),
                          Item(40000, "終了(&X)"),
                      }));
  top.push_back(Popup("シナリオ", {Item(40003, "タイトルに戻る(&X)"), Separator(), Item(40010, "セーブする(&S)"),
                                   Item(40011, "ロードする(&L)")}));
  // Must stay the third popup: kDebugMenuPosition counts from 0 and names this place as 2.
  top.push_back(Popup("デバッグ", {Item(40013, "変数表示")}));
  return platform::Menu(std::move(top));
}

std::vector<platform::Accelerator> MainAccelerators() {
  namespace dik = platform::dik;
  // The first flag asks for Alt, the second for Ctrl. The numpad's Enter has a key code of its
  // own, so Alt+Enter needs two rows.
  return {
      {dik::kF10, false, false, IDM_F10},
      {dik::kReturn, true, false, IDM_TOGGLE_SCREEN},
      {dik::kNumpadEnter, true, false, IDM_TOGGLE_SCREEN},
      {dik::kZ, false, true, IDM_STEP_BACK},
  };
}

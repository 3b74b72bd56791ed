/*
 * Offers a copy of the settings for editing and, on OK, carries the differences into the running
 * game. The constructor finds the list entry for the stored font; the controls then write the
 * public fields or, for the colour bars, the copy itself, and PressOk gathers the fields into the
 * copy. ApplySystemSettings compares that copy with g_GameSettings before overwriting it, since
 * the dirty bits, the window colour and the screen toggle all follow from differences. With any
 * result but 1 the copy is dropped.
 */
#include "script/system_settings_dialog.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "app/main_menu.h"
#include "app/shell_state.h"
#include "app/win_app.h"
#include "dxdraw/display.h"
#include "platform/dialog.h"
#include "platform/font_catalog.h"
#include "platform/text.h"
#include "script/game_state.h"
#include "script/message_window.h"

namespace {

constexpr const char* kFallbackFont = "ＭＳ 明朝";
constexpr TrackRange kColourBar{0, 255, 16, true};

}  // namespace

SystemSettingsDialog::SystemSettingsDialog(const GameSettings& settings)
    : fullScreen(settings.FullScreen ? 1 : 0),
      displaySpeed(settings.DisplaySpeed ? 1 : 0),
      textSkip1(settings.TextSkip1 != 0),
      textSkip2(settings.TextSkip2 != 0),
      copy_(settings),
      fonts_(g_FontNames) {
  auto find = [this](const std::string& name) {
    auto it = std::find(fonts_.begin(), fonts_.end(), name);
    return it == fonts_.end() ? -1 : static_cast<int>(it - fonts_.begin());
  };
  // A name the list lacks ("ＭＳ ゴシック" on a system without it) selects the installed face the
  // text is drawn in for that name, so OK does not change the font the player sees. The listed
  // faces are resolved once, when first needed.
  std::vector<std::optional<platform::FontFile>> listed;
  // Gives the first listed font that resolves to the same file and face index as name, or -1 when
  // name resolves to no file or no entry matches.
  auto drawnIn = [this, &listed](const std::string& name) {
    std::optional<platform::FontFile> file = platform::FindFontFile(name);
    if (!file) return -1;
    if (listed.empty())
      for (const std::string& font : fonts_) listed.push_back(platform::FindFontFile(font));
    for (int i = 0; i < static_cast<int>(listed.size()); ++i) {
      const std::optional<platform::FontFile>& entry = listed[i];
      if (entry && entry->path == file->path && entry->index == file->index) return i;
    }
    return -1;
  };
  // Exact names are tried first, the stored one and then the fallback; only when the list has
  // neither are font files compared, in the same order.
  fontIndex = find(settings.FontName);
  if (fontIndex < 0) fontIndex = find(kFallbackFont);
  if (fontIndex < 0) fontIndex = drawnIn(settings.FontName);
  if (fontIndex < 0) fontIndex = drawnIn(kFallbackFont);
}

void SystemSettingsDialog::MoveBar(int bar, TrackAction action, int position) {
  copy_.BaseColor[bar] = static_cast<std::uint8_t>(TrackValue(kColourBar, copy_.BaseColor[bar], action, position));
}

void SystemSettingsDialog::PressDefault() { std::copy(kDefaultBaseColor, kDefaultBaseColor + 4, copy_.BaseColor); }

void SystemSettingsDialog::PressOk() {
  copy_.FullScreen = static_cast<std::uint8_t>(fullScreen);
  copy_.DisplaySpeed = static_cast<std::uint8_t>(displaySpeed);
  copy_.TextSkip1 = textSkip1;
  copy_.TextSkip2 = textSkip2;
  // An index outside the list, -1 included, stores the fallback name.
  std::string font = fontIndex >= 0 && fontIndex < static_cast<int>(fonts_.size()) ? fonts_[fontIndex] : kFallbackFont;
  copy_.FontName = font.substr(0, platform::CharBoundaryPrefix(font, kFontNameMax));
  End(1);
}

void ApplySystemSettings(const GameSettings& copy) {
  GameSettings& now = g_GameSettings;
  bool toggleScreen = copy.FullScreen != now.FullScreen;
  if (copy.DisplaySpeed != now.DisplaySpeed) g_SettingsDirty |= kDirtyGraphicsSpeed;
  if (copy.TextSkip1 != now.TextSkip1) g_SettingsDirty |= kDirtyTextSkip1;
  if (copy.TextSkip2 != now.TextSkip2) g_SettingsDirty |= kDirtyTextSkip2;
  bool colour = !std::equal(copy.BaseColor, copy.BaseColor + 4, now.BaseColor);
  if (copy.FontName != now.FontName) g_SettingsDirty |= kDirtyFont;
  // The comparisons must come before this line, which makes both sides equal; the colour call
  // comes after it because it is passed the new values.
  now = copy;
  if (colour) SetMessageWindowColor(now);
  if (toggleScreen && g_App) g_App->OnCommand(IDM_TOGGLE_SCREEN);
}

void OpenSystemSettingsDialog() {
  // Match the stored flag to the display first, because ApplySystemSettings toggles the mode on a
  // difference: with a stale flag, choosing the mode already in use would toggle away from it.
  if (g_Display) g_GameSettings.FullScreen = g_Display->IsWindowed() ? 0 : 1;
  if (!g_Window) return;
  SystemSettingsDialog dialog(g_GameSettings);
  static const char* const kBars[] = {"R", "G", "B", "透過"};
  int result = platform::RunModalDialog(*g_Window, "システム設定", [&dialog](platform::DialogUi& ui) {
    ui.Text("スクリーンモード");
    ui.Radio("ウィンドウ", dialog.fullScreen, 0);
    ui.SameLine();
    ui.Radio("全画面", dialog.fullScreen, 1);
    ui.Text("グラフィック表示");
    ui.Radio("通常", dialog.displaySpeed, 0);
    ui.SameLine();
    ui.Radio("高速", dialog.displaySpeed, 1);
    for (int bar = 0; bar < 4; ++bar) {
      int value = dialog.BarValue(bar);
      // The bar shows the value itself, while MoveBar takes a position counted from the other end:
      // a bar at 200 passes 55, which stands for the value 200.
      if (ui.TrackBar(kBars[bar], value, 0, 255)) dialog.MoveBar(bar, TrackAction::kPosition, 255 - value);
    }
    if (ui.Button("Default")) dialog.PressDefault();
    ui.Text("フォント指定");
    ui.Combo("##font", dialog.Fonts(), dialog.fontIndex);
    ui.Check("未読でスキップ等を止める", dialog.textSkip1);
    ui.Check("選択時にスキップ等を解除", dialog.textSkip2);
    if (ui.Button("OK")) dialog.PressOk();
    if (dialog.Ended()) ui.End(dialog.Result());
  });
  if (result == 1) ApplySystemSettings(dialog.Copy());
}

// The system settings dialog "システム設定": screen mode, graphics speed, the text background
// colour, the font and the two skip options, on a copy of the settings that the opener compares
// with g_GameSettings after OK.
#pragma once

#include <string>
#include <vector>

#include "app/settings.h"
#include "script/dialog_model.h"
#include "script/track_bar.h"

inline constexpr std::uint8_t kDefaultBaseColor[4] = {32, 32, 240, 160};

class SystemSettingsDialog : public DialogModel {
 public:
  // The copy; the font list from g_FontNames, the entry of FontName selected or "ＭＳ 明朝".
  explicit SystemSettingsDialog(const GameSettings& settings);

  int fullScreen;    // "ウィンドウ" 0 / "全画面" 1
  int displaySpeed;  // "通常" 0 / "高速" 1
  bool textSkip1, textSkip2;
  int fontIndex;  // into Fonts(), -1 for none

  // Bars 0 to 3: R, G, B and "透過"; the bar position is 255 minus the value.
  int BarValue(int bar) const { return copy_.BaseColor[bar]; }
  void MoveBar(int bar, TrackAction action, int position = 0);
  void PressDefault();
  const std::vector<std::string>& Fonts() const { return fonts_; }

  // Takes the controls into the copy and ends with 1.
  void PressOk();
  const GameSettings& Copy() const { return copy_; }

 private:
  GameSettings copy_;
  std::vector<std::string> fonts_;
};

// Compares the accepted copy with g_GameSettings, applies what changed (the screen mode through
// menu command 40001, the dirty bits, the window's colour) and makes it the settings.
void ApplySystemSettings(const GameSettings& copy);

void OpenSystemSettingsDialog();

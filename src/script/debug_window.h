// The debug window (menu "変数表示" with -D): where the running script stands, its variables,
// the scene-replay flags and a jump to a label; and the flag editor and input boxes that nothing
// in the game opens. Each dialog is a model driven by its drawing or by tests.
#pragma once

#include <string>
#include <vector>

#include "script/dialog_model.h"

class ScriptStateGroup_App;

class DebugWindow : public DialogModel {
 public:
  // The line of the group's current node (minus 1) and the scene lines of the state records.
  explicit DebugWindow(ScriptStateGroup_App* group);

  std::string variableName, value, label;  // the three edits

  void PressShow();    // "表示"
  void PressChange();  // "変更"
  void PressJump();    // "ジャンプ": sets the pending jump and closes
  void PressClose() { PressCancel(); }  // "閉じる"

  const std::string& Line() const { return line_; }
  // .GRP, .CHR, .CHL, .WAV, .S1, .S2
  const std::string& Scene(int row) const { return scene_[row]; }
  // The lines of the variable list ("%8s : %d" in table order) and of the scene-flag list.
  static std::vector<std::string> VariableLines();
  std::vector<std::string> SceneFlagLines() const;

 private:
  ScriptStateGroup_App* group_;
  std::string line_;
  std::string scene_[6];
};

// Runs the debug window over the game window for g_RunningGroup; nothing between cycles.
void OpenDebugWindow();
void OpenDebugWindowFor(ScriptStateGroup_App* group);

// The flag editor: a number 0 to 2047 kept by the program; "閉じる" stores it.
extern int g_DebugFlagNumber;
void ShowFlagDialog();

// The input boxes: 0 with the typed value, 1 with the default after a cancel, 2 when the box
// could not be shown.
int InputNumber(const char* title, int defaultNumber, int* result);
int InputString(const char* title, const char* defaultText, std::string* result);

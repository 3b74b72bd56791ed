/*
 * Puts a modal debug dialog over a model object: the constructor copies the script position and
 * scene records into text, the drawing callback edits the model's strings and calls its Press
 * methods, and the dialog closes once the model has ended. Showing, changing and listing variables
 * work on the live table, while a jump is only handed to the script group. The flag editor and the
 * input boxes are separate dialogs that share nothing with the model.
 */
#include "script/debug_window.h"

#include <cstdlib>

#include "app/shell_state.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "script/game_state.h"
#include "script/script_group_app.h"
#include "script/script_image.h"
#include "textscript/variables.h"

namespace {

constexpr std::size_t kEditBytes = 29;  // names and labels are read up to 29 characters
constexpr std::size_t kInputBytes = 126;
const char kNone[] = "-----";

void Error(const char* text) { platform::ShowMessageBox("エラー", text); }

// Cuts at a character boundary, so a multi-byte name is not split and the result may be a little
// shorter than the limit.
std::string Bounded(const std::string& text, std::size_t bytes) {
  return text.substr(0, platform::CharBoundaryPrefix(text, bytes));
}

// Names a looping effect only: state 1, played once, gives the same dashes as a stopped one.
std::string EffectLine(const StateRecord& record) {
  return record.state == 2 ? std::string(record.name) + " (Loop)" : kNone;
}

}  // namespace

DebugWindow::DebugWindow(ScriptStateGroup_App* group) : group_(group) {
  // With no group or no current node the line counts as 0, and the window shows -1.
  int line = group && group->current ? group->current->line : 0;
  line_ = std::to_string(line - 1);
  // One record serves both picture kinds, so at most one of the first two rows carries a name; a
  // state above 2 puts it in the second.
  switch (g_GrpState.state) {
    case 0: scene_[0] = "Black"; scene_[1] = kNone; break;
    case 1: scene_[0] = "White"; scene_[1] = kNone; break;
    case 2: scene_[0] = g_GrpState.name; scene_[1] = kNone; break;
    default: scene_[0] = kNone; scene_[1] = g_GrpState.name; break;
  }
  scene_[2] = g_ChlState.state ? g_ChlState.name : kNone;
  scene_[3] = g_BgmState.state ? g_BgmState.name : kNone;
  scene_[4] = EffectLine(g_S1State);
  scene_[5] = EffectLine(g_S2State);
}

void DebugWindow::PressShow() {
  std::string name = Bounded(variableName, kEditBytes);
  if (name.empty()) return Error("変数名を入力してください");
  VarEntry* entry = g_Variables.Find(0, name);
  if (!entry) return Error("変数がありません");
  value = FormatString("%d", entry->value.number);
}

// Both edits must be filled. An unknown name is added only after a yes; any other answer leaves
// the table as it was.
void DebugWindow::PressChange() {
  std::string name = Bounded(variableName, kEditBytes);
  if (name.empty()) return Error("変数名を入力してください");
  if (value.empty()) return Error("数値を入力してください");
  if (!g_Variables.Find(0, name)) {
    if (platform::ShowMessageBox("エラー", "変数がありません。新たに現在の数値で追加しますか？",
                                 platform::MessageBoxButtons::YesNo) != platform::MessageBoxResult::Yes)
      return;
    g_Variables.SetInt(name, 0);
  }
  // atoi stops at the first character that is no digit: "12x" stores 12, and "abc" stores 0.
  g_Variables.SetInt(name, std::atoi(value.c_str()));
  platform::ShowMessageBox("変数", "変更しました");
}

// Only checks that the label exists and leaves a request in the group; the script does not move
// while the dialog is up. A failed lookup keeps the dialog open for another try.
void DebugWindow::PressJump() {
  std::string name = Bounded(label, kEditBytes);
  if (name.empty()) return Error("ラベル名を入力してください");
  TextScript::ScriptStateNode* target = nullptr;
  try {
    target = group_ ? group_->FindLabel(name.c_str()) : nullptr;
  } catch (const TextScript::ScriptError2&) {  // a label without a page break before it
  }
  // A null group, an unknown label and a caught script error all arrive here as null, so group_
  // can be used freely below.
  if (!target) return Error("指定したラベルがありません");
  // The group gets its own copy of the name, as the edit's string dies with the window.
  platform::CopyBounded(group_->debugJumpLabel, sizeof group_->debugJumpLabel, name);
  group_->jumpPending = 1;
  End(0);
}

std::vector<std::string> DebugWindow::VariableLines() {
  std::vector<std::string> lines;
  for (const auto& [hash, entry] : g_Variables)
    if (entry->type == 0) lines.push_back(FormatString("%8s : %d", entry->name.c_str(), entry->value.number));
  return lines;
}

std::vector<std::string> DebugWindow::SceneFlagLines() const {
  return group_ ? group_->sceneFlags : std::vector<std::string>{};
}

namespace {

// The list is for reading: the selected row lives only as long as the dialog and is not returned.
void ShowList(const std::string& title, const std::vector<std::string>& lines) {
  int selected = -1;
  platform::RunModalDialog(*g_Window, title, [&](platform::DialogUi& ui) {
    ui.ListBox("##list", lines, selected, 16);
    if (ui.Button("OK")) ui.End(1);
  });
}

}  // namespace

void OpenDebugWindowFor(ScriptStateGroup_App* group) {
  if (!group || !g_Window) return;
  DebugWindow window(group);
  static const char* const kSceneLabels[] = {".GRP", ".CHR", ".CHL", ".WAV", ".S1", ".S2"};
  platform::RunModalDialog(*g_Window, "デバッグウィンドウ", [&window](platform::DialogUi& ui) {
    ui.Text("変数");
    ui.Text("変数名");
    ui.SameLine();
    ui.Edit("##name", window.variableName, kEditBytes);
    ui.Text("数値");
    ui.SameLine();
    ui.Edit("##value", window.value, 11);
    if (ui.Button("表示")) window.PressShow();
    ui.SameLine();
    if (ui.Button("変更")) window.PressChange();
    // ShowList runs a modal dialog of its own, so it is handed to Later instead of being run in
    // the middle of this drawing pass.
    if (ui.Button("変数一覧")) ui.Later([] { ShowList("変数一覧", DebugWindow::VariableLines()); });
    ui.SameLine();
    if (ui.Button("シーン再生フラグ"))
      ui.Later([&window] { ShowList("シーン再生フラグ一覧", window.SceneFlagLines()); });
    ui.Text("ラベル");
    ui.Text("ラベル名");
    ui.SameLine();
    ui.Edit("##label", window.label, kEditBytes);
    if (ui.Button("ジャンプ")) window.PressJump();
    ui.Text("ページ情報");
    ui.Text("行番号 " + window.Line());
    // The row number indexes both the labels here and the model's scene lines, so the two must
    // keep the same order.
    for (int row = 0; row < 6; ++row) ui.Text(std::string(kSceneLabels[row]) + " " + window.Scene(row));
    if (ui.Button("閉じる")) window.PressClose();
    // Tested after all the buttons, so a jump or close pressed in this pass ends the dialog in the
    // same pass.
    if (window.Ended()) ui.End(window.Result());
  });
}

void OpenDebugWindow() { OpenDebugWindowFor(g_RunningGroup); }

int g_DebugFlagNumber = 0;

void ShowFlagDialog() {
  if (!g_Window) return;
  int number = g_DebugFlagNumber;
  platform::RunModalDialog(*g_Window, "ﾀﾞｲｱﾛｸﾞ", [&number](platform::DialogUi& ui) {
    ui.Text("フラグ番号");
    ui.UpDown("##flag", number, 0, 2047);
    ui.Button("ON");  // they read the number and change nothing
    ui.SameLine();
    ui.Button("OFF");
    if (ui.Button("閉じる")) ui.End(1);
  });
  g_DebugFlagNumber = number;  // Escape stores the number too
}

// Parses the text only when the answer is 0; after a cancel or a missing window the default is
// stored as a number.
int InputNumber(const char* title, int defaultNumber, int* result) {
  std::string text;
  int answer = InputString(title, std::to_string(defaultNumber).c_str(), &text);
  *result = answer == 0 ? static_cast<int>(std::atol(text.c_str())) : defaultNumber;
  return answer;
}

// Without a window it returns 2 before touching the result, so the caller's string keeps its old
// content.
int InputString(const char* title, const char* defaultText, std::string* result) {
  if (!g_Window) return 2;
  std::string text = defaultText ? defaultText : "";
  int answer = platform::RunModalDialog(*g_Window, title, [&text](platform::DialogUi& ui) {
    ui.Edit("##input", text, kInputBytes);
    if (ui.Button("OK")) ui.End(0);
    ui.SameLine();
    if (ui.Button("ｷｬﾝｾﾙ")) ui.End(1);
  }, 1);
  *result = answer == 0 ? text : std::string(defaultText ? defaultText : "");
  // Every answer except the 0 of OK becomes 1, however the dialog was left.
  return answer == 0 ? 0 : 1;
}

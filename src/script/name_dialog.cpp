#include "script/name_dialog.h"

#include "app/shell_state.h"
#include "platform/dialog.h"
#include "msgview/draw_item.h"
#include "platform/text.h"
#include "script/game_state.h"

// The edits' limit is for typing only: a longer name the dialog opens with (a default of the
// layout file) stays whole unless the player changes it.
NameDialog::NameDialog()
    : familyName(HeroName(g_SystemData.familyName)), givenName(HeroName(g_SystemData.givenName)) {}

void NameDialog::PressOk() {
  if (familyName.empty() || givenName.empty()) return;
  platform::CopyBounded(g_SystemData.familyName, kNameBytes, familyName);
  platform::CopyBounded(g_SystemData.givenName, kNameBytes, givenName);
  End(1);
}

void ShowNameDialog() {
  if (!g_Window) return;
  NameDialog dialog;
  platform::RunModalDialog(*g_Window, "主人公名変更", [&dialog](platform::DialogUi& ui) {
    ui.Text("主人公の名前を入力してください");
    ui.Text("姓");
    ui.SameLine();
    ui.Edit("##family", dialog.familyName, kNameEditBytes);
    ui.Text("名");
    ui.SameLine();
    ui.Edit("##given", dialog.givenName, kNameEditBytes);
    if (ui.Button("OK")) dialog.PressOk();
    ui.SameLine();
    if (ui.Button("ｷｬﾝｾﾙ")) dialog.PressCancel();
    if (dialog.Ended()) ui.End(dialog.Result());
  });
}

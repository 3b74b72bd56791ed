#include <string>

#include "app/main_menu.h"
#include "app/shell_state.h"
#include "foundation/exception.h"
#include "script/gallery_screen.h"
#include "script/gallery_screens.h"
#include "script/game_state.h"
#include "script/menu_items.h"
#include "script/script_group_app.h"
#include "script/sound_helpers.h"
#include "script/state_records.h"
#include "script/system_data.h"
#include "textscript/opcodes.h"
#include "textscript/run_state.h"
#include "textscript/script_error.h"

namespace {

// The page break in front of the label. A missing label, or one not right behind a page break,
// is a script error raised outside the run loop; it ends the program as the run loop's errors
// do, so that the game cycle still writes the system data.
TextScript::ScriptStateNode* ReplayStart(ScriptStateGroup_App& group, const std::string& label) {
  try {
    TextScript::ScriptStateNode* node = group.FindLabel(label.c_str());
    if (!node) throw TextScript::ScriptError2(0, "ラベルが見つかりません。[%s]", label.c_str());
    return node;
  } catch (const TextScript::ScriptError2& error) {
    TextScript::ThrowScriptFailure("Runtime", group.fileName.c_str(), error.line, error.text);
  }
}

// While a scene is replayed: the menu can save nothing but load and go back to the replay page,
// and the script's variable commands and scene end know it. Afterwards both items are as the
// title had them (load greyed), not left enabled.
class ReplayMode {
 public:
  ReplayMode() {
    if (g_Menu) {
      backEnabled_ = g_Menu->IsEnabled(IDM_BACK_TO_TITLE);
      loadEnabled_ = g_Menu->IsEnabled(IDM_LOAD);
      if (const platform::MenuItem* item = g_Menu->Find(IDM_BACK_TO_TITLE)) {
        caption_ = item->caption;
        g_Menu->SetCaption(IDM_BACK_TO_TITLE, "再生メニューに戻る(&X)");
      }
    }
    EnableGameMenuItem(IDM_BACK_TO_TITLE, true);
    EnableGameMenuItem(IDM_LOAD, true);
    g_ScenePlayMode = 1;
  }
  ~ReplayMode() {
    g_ScenePlayMode = 0;
    if (g_Menu && !caption_.empty()) g_Menu->SetCaption(IDM_BACK_TO_TITLE, caption_);
    EnableGameMenuItem(IDM_BACK_TO_TITLE, backEnabled_);
    EnableGameMenuItem(IDM_LOAD, loadEnabled_);
  }
  ReplayMode(const ReplayMode&) = delete;
  ReplayMode& operator=(const ReplayMode&) = delete;

 private:
  std::string caption_;
  bool backEnabled_ = false, loadEnabled_ = false;
};

}  // namespace

void ScenePlayScreen() {
  GalleryScreen replay(GallerySpec{
      "sceneplay", "title/s_p%d", "title/s_thumb1",
      [](const std::string& flag) { return g_RunningGroup && ContainsNoCase(g_RunningGroup->sceneFlags, flag.c_str()); },
      // The title music comes back after a replayed scene; the same music playing is left alone.
      [] { PlayBgmOrVoice(0, g_TitleBgm.c_str(), 1); }});
  while (const GalleryEntry* entry = replay.Choose()) {
    TextScript::ScriptStateNode* start = ReplayStart(*g_RunningGroup, entry->flag);
    if (start->opcode == TextScript::OP_PAGEBREAK) {
      replay.Show(false);
      int result;
      {
        ReplayMode mode;
        ClearStateRecordStates();
        result = g_RunningGroup->Run(start->page);
      }
      // A load chosen during the scene leaves the galleries for the game cycle.
      if (result >= 2) throw ScriptException{1};
    }
    replay.BuildPage();  // shown anew
  }
}

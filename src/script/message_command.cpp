// MESSAGE: a block of story text typed into the window, with the voice next to it and its
// backlog entry.
#include <cstring>
#include <optional>
#include <vector>

#include "app/frame.h"
#include "app/settings.h"
#include "dxdraw/text_cursor.h"
#include "foundation/act.h"
#include "msgview/mess_view2.h"
#include "script/backlog.h"
#include "script/game_state.h"
#include "script/message_text.h"
#include "script/message_window.h"
#include "script/scene_image.h"
#include "script/script_group_app.h"
#include "script/window_effect.h"
#include "textscript/opcodes.h"
#include "textscript/run_state.h"

using TextScript::ScriptStateNode;

namespace {

constexpr std::string_view kSpeakerMark = "【";

bool IsVoice(const ScriptStateNode* node) { return node && node->opcode == TextScript::OP_VOI; }

bool OpensWithSpeaker(const std::string& text) {
  return text.size() >= 2 && std::string_view(text).substr(0, 2) == kSpeakerMark;
}

// The voice of a message: the VOI before it, else the one after it; "00" is none.
const char* VoiceOf(const ScriptStateNode* previous, const ScriptStateNode* next) {
  for (const ScriptStateNode* node : {previous, next})
    if (IsVoice(node) && std::strcmp(node->Param(0), "00") != 0) return node->Param(0);
  return "";
}

void SetTypingDelay(TextScript::DxMessView2* view) {
  view->delay = static_cast<std::uint32_t>(static_cast<int>(g_MessageWindow->delayBase) * g_MessageSpeed / 100);
  view->callback = CheckMessageAbort;
  view->callbackArgument = 0;
  view->wait = 1;
}

// Types the text; the code of a ScriptException that stopped it, or nothing.
std::optional<int> TypeMessage(TextScript::DxMessView2* view, const std::string& text, std::uint32_t colour) {
  try {
    std::vector<DrawItem> items;
    TextToDrawItems(0, items, text.c_str());
    view->SetTextColor(colour);
    SetTypingDelay(view);
    if (!OpensWithSpeaker(text)) {
      view->Print(0, colour, 0, "\n", nullptr, 0);
      SetTypingDelay(view);
    }
    view->DrawItemList(0, items.data());
  } catch (const ScriptException& exception) {
    return exception.code;
  }
  return std::nullopt;
}

}  // namespace

TextScript::DxMessView2* MessageView() { return g_MessageWindow->textView; }

void RemakeMessageFont(TextScript::DxMessView2* view) {
  SIZE metrics{};
  view->GetFontMetrics(&metrics);
  view->SetFont(metrics.cx, metrics.cy - metrics.cx, g_GameSettings.FontName.c_str());
}

void PrintMessageAtOnce(TextScript::DxMessView2* view, const std::string& text, std::uint32_t colour) {
  if (!OpensWithSpeaker(text)) view->Print(0, colour, 0, "\n", nullptr, 0);
  view->Print(0, colour, 0, text.c_str(), nullptr, 0);
}

void CheckMessageAbort(std::uintptr_t) {
  if (g_SettingsDirty & kDirtyFont) throw ScriptException{3};
}

void ScriptStateNode_App::PlayNeighbourVoice(ScriptStateNode* neighbour) {
  // The voice sees no message next to it while this node hides its opcode; the opcode comes
  // back however the voice command ends.
  struct OpcodeRestore {
    ScriptStateNode* node;
    std::uint8_t opcode;
    ~OpcodeRestore() { node->opcode = opcode; }
  } restore{this, opcode};
  opcode = 0xff;
  neighbour->Execute();
}

ScriptStateNode* ScriptStateNode_App::ExecuteMessage() {
  CommitSceneImage();
  if (!g_MessageWindow->IsShown()) RunWindowEffect(g_MessageWindow->Open());
  if (IsVoice(Prev())) PlayNeighbourVoice(Prev());
  if (IsVoice(Next())) PlayNeighbourVoice(Next());

  TextScript::DxMessView2* view = MessageView();
  view->Clear(0);
  WaitFrame();
  view->SetCursor(0, 0);
  view->autoDelay = static_cast<std::uint32_t>(g_AutoSpeed);
  std::uint32_t colour = view->GetTextColor();

  std::string text = ExpandHeroNames(Param(0));
  AppendBacklog(text, VoiceOf(Prev(), Next()));

  if (g_SettingsDirty & kDirtyFont) {
    RemakeMessageFont(view);
    g_SettingsDirty &= ~kDirtyFont;
  }
  view->SetStyle(view->GetStyle() | TEXT_ANTIALIAS);

  std::optional<int> stopped;
  if (g_SkipMode != 0) {
    PrintMessageAtOnce(view, text, colour);
  } else {
    while ((stopped = TypeMessage(view, text, colour)) == 3) {
      // The font changed while typing: the whole text again in the new one.
      view->Clear(0);
      view->SetCursor(0, 0);
      RemakeMessageFont(view);
      g_SettingsDirty &= ~kDirtyFont;
    }
  }
  g_TextOnScreen = 1;
  if (stopped) throw ScriptException{*stopped};
  return Next();
}

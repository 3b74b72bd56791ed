// WAV, VOI and the script's two effect channels: each updates the state record that a save
// restores (the voice has none).
#include <cstring>

#include "script/game_state.h"
#include "script/script_group_app.h"
#include "script/sound_helpers.h"
#include "script/state_records.h"
#include "sound/sound.h"
#include "textscript/opcodes.h"

using TextScript::ScriptStateNode;

namespace {

constexpr int kBgmChannel = 0;
constexpr int kVoiceChannel = 3;

void StopChannel(int channel) { StopStream(GetStreamId(channel)); }

bool IsMessage(const ScriptStateNode* node) { return node && node->opcode == TextScript::OP_MESSAGE; }

}  // namespace

ScriptStateNode* ScriptStateNode_App::ExecuteWav() {
  const char* name = Param(0);
  if (std::strcmp(name, "00") == 0) {
    StopChannel(kBgmChannel);
    g_BgmState.state = 0;
  } else {
    SetStateRecord(g_BgmState, 1, name);
    PlayBgmOrVoice(kBgmChannel, name, 0);
  }
  return Next();
}

ScriptStateNode* ScriptStateNode_App::ExecuteVoice() {
  // Next to a message, the message plays the voice before its text.
  if (IsMessage(Next()) || IsMessage(Prev())) return Next();
  const char* name = Param(0);
  if (std::strcmp(name, "00") == 0)
    StopChannel(kVoiceChannel);
  else
    PlayBgmOrVoice(kVoiceChannel, name, 0);
  return Next();
}

ScriptStateNode* ScriptStateNode_App::ExecuteSe(int channel, int action) {
  StateRecord& record = channel == 1 ? g_S1State : g_S2State;
  if (action == 'M') {
    StopChannel(channel);
    record.state = 0;
    return Next();
  }
  bool loop = action == 'B';
  SetStateRecord(record, loop ? 2 : 1, Param(0));
  PlaySe(channel, Param(0), loop ? 1 : 0);
  return Next();
}

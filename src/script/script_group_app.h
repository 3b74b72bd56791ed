// The game's script group and its command nodes: the group compiles a scenario into nodes taken
// from g_AppNodePool and runs it on a scene it builds for the run; each node's Execute gives the
// game's opcodes their meaning and leaves every other opcode to the script engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/block_pool.h"
#include "textscript/script_group.h"
#include "textscript/script_node.h"

class ScriptStateNode_App : public TextScript::ScriptStateNode {
 public:
  // Nodes live in g_AppNodePool, never on the heap.
  static void* operator new(std::size_t size);
  static void operator delete(void* pointer);

  ScriptStateNode_App() = default;

  // The dispatcher: the next node, or null to end the run. Script errors of the game's commands
  // leave with this node's line.
  TextScript::ScriptStateNode* Execute() override;

 private:
  TextScript::ScriptStateNode* Dispatch();

  // MESSAGE, the page break, TOF and SED (the page wait).
  TextScript::ScriptStateNode* ExecuteMessage();
  TextScript::ScriptStateNode* ExecutePageBreak(bool sceneEnd);
  TextScript::ScriptStateNode* ExecuteTof();
  // Pictures, characters, the flash, the end commands and the scene-replay flag.
  TextScript::ScriptStateNode* ExecuteGrp();
  TextScript::ScriptStateNode* ExecuteChara(int opcode);
  TextScript::ScriptStateNode* ExecuteFlash();
  TextScript::ScriptStateNode* ExecuteEnd(bool ending);
  TextScript::ScriptStateNode* ExecuteSceneFlag();
  // Music, voice and the two effect channels.
  TextScript::ScriptStateNode* ExecuteWav();
  TextScript::ScriptStateNode* ExecuteVoice();
  TextScript::ScriptStateNode* ExecuteSe(int channel, int action);
  // The choice and the route select.
  TextScript::ScriptStateNode* ExecuteSel();
  TextScript::ScriptStateNode* ExecuteSsl();

  // Plays a VOI neighbour while this MESSAGE node hides its own opcode from it.
  void PlayNeighbourVoice(TextScript::ScriptStateNode* neighbour);
};

// 4096 nodes a chunk; made before main and destroyed at exit.
extern BlockPool g_AppNodePool;

// Any out-pointer may be null. The shell asserts after each cycle that no node is in use.
void GetNodePoolStats(std::uint32_t* used, std::uint32_t* free, std::uint32_t* total, std::uint32_t* chunks);

class ScriptStateGroup_App : public TextScript::ScriptStateGroup {
 public:
  // Notify codes.
  static constexpr int kNotifyCloseWindow = 0x5000;
  static constexpr int kNotifyLoadText = 0x5001;

  ScriptStateGroup_App() = default;
  ~ScriptStateGroup_App() override;

  TextScript::ScriptStateNode* CreateNode() override;
  // Builds the scene, restores it from the state records, runs from page and tears the scene
  // down: 0 the run ended, 1 back to the title, g_LoadRequestSlot + 2 load that slot.
  int Run(int page) override;
  // 0x5000 closes the message window at once and stops the four streams (1); 0x5001 returns
  // LoadScriptText(a) as a pointer the caller frees with delete[]; else 0.
  std::intptr_t Notify(int code, std::intptr_t a, std::intptr_t b) override;

  // The scene-replay flags, upper-cased names added by SFS; save00.dat stores them.
  void ClearSceneFlags();
  bool HasSceneFlag(const char* name) const;
  void AddSceneFlag(const char* name);
  void LoadSystemData();
  void WriteSystemData();

  std::vector<std::string> sceneFlags;
  char debugJumpLabel[32] = {};  // written by the debug window
  std::uint32_t jumpPending = 0;  // 1: the page wait or a choice jumps to debugJumpLabel

 private:
  void BuildScene();
  void RestoreScene();
  void TearDownScene();
};

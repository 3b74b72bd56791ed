/*
 * Supplies the memory of the command nodes and the script group's access to its scene flags.
 * CreateNode allocates through the class's operator new, so nodes come from g_AppNodePool and go
 * back to it on delete. The flag methods pass the group's own sceneFlags list to the shared
 * helpers.
 */
#include "script/script_group_app.h"

#include <new>

#include "script/game_state.h"
#include "script/system_data.h"

BlockPool g_AppNodePool(sizeof(ScriptStateNode_App), 4096);

void* ScriptStateNode_App::operator new(std::size_t size) {
  if (void* block = g_AppNodePool.Alloc(size)) return block;
  // A plain operator new must not return null, because the constructor would then run on it.
  throw std::bad_alloc();
}

void ScriptStateNode_App::operator delete(void* pointer) { g_AppNodePool.Free(pointer); }

void GetNodePoolStats(std::uint32_t* used, std::uint32_t* free, std::uint32_t* total, std::uint32_t* chunks) {
  g_AppNodePool.GetStats(used, free, total, chunks);
}

ScriptStateGroup_App::~ScriptStateGroup_App() = default;

TextScript::ScriptStateNode* ScriptStateGroup_App::CreateNode() {
  auto* node = new ScriptStateNode_App;
  node->line = static_cast<std::uint16_t>(scanner.line);
  return node;
}

void ScriptStateGroup_App::ClearSceneFlags() {
  sceneFlags.clear();
  sceneFlags.reserve(256);
}

bool ScriptStateGroup_App::HasSceneFlag(const char* name) const { return ContainsNoCase(sceneFlags, name); }

// The leading :: selects the free function; without it the name would find this one-argument
// member and not compile.
void ScriptStateGroup_App::AddSceneFlag(const char* name) { ::AddSceneFlag(sceneFlags, name); }

void ScriptStateGroup_App::LoadSystemData() { LoadSystemDataFile(sceneFlags); }

void ScriptStateGroup_App::WriteSystemData() { WriteSystemDataFile(sceneFlags); }

/*
 * Keeps lists of file base names without repeats, for pictures and for scripts. RecordImageName
 * reduces a path to its base name and AddIfAbsent appends it unless Contains finds it, by a walk
 * over the whole list.
 */
#include "textscript/file_history.h"

#include <memory>

#include "foundation/exception.h"
#include "foundation/file_util.h"
#include "platform/text.h"

TextScript::FILEHISTGROUP g_ImageHistory;
TextScript::FILEHISTGROUP g_ScriptHistory;

namespace TextScript {

bool FILEHISTGROUP::Contains(std::string_view name) const {
  for (const FILEHISTNODE* node = Head(); node; node = node->Next())
    if (platform::EqualsNoCaseAscii(node->name, name)) return true;
  return false;
}

int FILEHISTGROUP::AddIfAbsent(std::string_view name) {
  if (Contains(name)) return 1;
  auto node = std::make_unique<FILEHISTNODE>();
  // The node gets its own copy, so name may view a temporary, as it does in RecordImageName.
  node->name = name;
  InsertBefore(nullptr, node.release());
  return 0;
}

void FILEHISTGROUP::Dump() const {
  for (const FILEHISTNODE* node = Head(); node; node = node->Next()) DebugPrintf("  %s\n", node->name.c_str());
}

std::string BaseName(const char* path) {
  char name[1024];
  RebuildPath(name, sizeof name, path, "", "", nullptr, "");
  return name;
}

}  // namespace TextScript

void RecordImageName(const char* path) { g_ImageHistory.AddIfAbsent(TextScript::BaseName(path)); }

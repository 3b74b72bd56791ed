// Sets of the base names of files the engine has used: the pictures shown and the scripts run.
#pragma once

#include <string>
#include <string_view>

#include "foundation/lists.h"

namespace TextScript {

struct FILEHISTNODE : CListNode<FILEHISTNODE> {
  std::string name;
};

// Names in insertion order, compared with ASCII letters folded.
struct FILEHISTGROUP : CListGroup<FILEHISTNODE> {
  bool Contains(std::string_view name) const;
  // 1 when the name was there already; otherwise appends it and returns 0.
  int AddIfAbsent(std::string_view name);
  // "  %s\n" per name to the debug output.
  void Dump() const;
};

// The base name of path: no drive, no folder, no extension.
std::string BaseName(const char* path);

}  // namespace TextScript

extern TextScript::FILEHISTGROUP g_ImageHistory;
extern TextScript::FILEHISTGROUP g_ScriptHistory;

// Adds the base name of a picture's path to g_ImageHistory.
void RecordImageName(const char* path);

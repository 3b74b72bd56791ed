/*
 * Looks a script up in an archive, passing on a name with a folder even when the entry is missing.
 */
#include "textscript/script_file.h"

#include <cstring>

#include "archive/archive.h"

bool FindScriptFile(IArchive* archive, const char* name, std::string* out) {
  bool exists = archive->Exists(name);
  bool hasFolder = std::strpbrk(name, "/\\") != nullptr;
  if (out && (exists || hasFolder)) *out = name;
  return exists;
}

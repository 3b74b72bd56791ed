// Looking up a script file in an archive.
#pragma once

#include <string>

struct IArchive;

// Whether the archive has an entry of that name. The name is copied to out when out is given; a
// name without "/" or "\" only when the entry exists.
bool FindScriptFile(IArchive* archive, const char* name, std::string* out);

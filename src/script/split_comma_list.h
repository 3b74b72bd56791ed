// A comma-separated list of names, as the CG album's entries give their pictures.
#pragma once

#include <string>
#include <vector>

// Replaces list with the pieces of text between commas, as many as it holds (room for 20 is
// made first). An empty text gives one empty piece; so do two commas in a row and a comma at
// the end.
void SplitCommaList(std::vector<std::string>& list, const char* text);

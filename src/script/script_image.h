// Script pictures: a base name without extension, found in an archive as ".jpg", ".tif", ".png"
// or ".bmp" (the first that exists), loaded into a 32-bit surface. Every screen of the game and
// the shell's interface picture "SYSTEM" load through here.
#pragma once

#include <string>

struct IArchive;
namespace DxDraw {
class DxSurface;
}

// A new 32-bit surface with one reference (the caller releases it). record adds the file name to
// the image history. A picture that is in none of the four forms gives null when optional, and
// otherwise throws ExceptionHandle ("script/scr_gui", 613, "Script Error: file not found '%s'.");
// one that is found but does not decode always throws.
DxDraw::DxSurface* LoadScriptImage(IArchive* archive, const char* name, bool optional, bool record);

// printf into a string of any length; the error texts of the game layer are made with it.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

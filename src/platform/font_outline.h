// The installed fonts behind Font::Create: a FreeType face sized to a GDI cell height.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/font.h"

namespace platform {

// nullptr when the file cannot be opened or sized.
std::unique_ptr<Font> CreateOutlineFont(const FontFile& file, int height);

// Appends the runs of set pixels of an on/off bitmap (rows of pitch bytes, the leftmost pixel in
// the top bit), row by row and left to right, each moved by (dx, dy).
void AppendBilevelRuns(const std::uint8_t* bits, std::ptrdiff_t pitch, int width, int rows, int dx, int dy,
                       std::vector<BilevelGlyph::Run>& runs);

}  // namespace platform

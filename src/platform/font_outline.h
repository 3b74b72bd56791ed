// The installed fonts behind Font::Create: a FreeType face sized to a GDI cell height.
#pragma once

#include <memory>

#include "platform/font.h"

namespace platform {

// nullptr when the file cannot be opened or sized.
std::unique_ptr<Font> CreateOutlineFont(const FontFile& file, int height);

}  // namespace platform

// The pictures of the game's screens: the interface sheet SYSTEM, the title with its button
// columns, the manual, the album and replay pages with their thumbnail sheets, the backlog
// faces, the route select, the logo, the ending pages and the save thumbnails.
#pragma once

#include <vector>

#include "jobs.h"
#include "layout.h"
#include "text.h"

namespace gamegen {

// The SYSTEM picture of system.vqx.
PictureJob SystemPictureJob(const TextPainter& text);
// Every interface picture of script.vqx.
std::vector<PictureJob> InterfacePictureJobs(const GameLayout& layout, const TextPainter& text);

}  // namespace gamegen

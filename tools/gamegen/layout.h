// What the pictures must agree with in the game's config.xml: the title menu, the number of
// ending pages, the backlog faces and the album and replay pages. The generator reads the
// converted (Shift-JIS) file with the engine's own XML reader, so both see the same layout.
#pragma once

#include <string>
#include <vector>

namespace gamegen {

struct GalleryButton {
  int x = 0, y = 0, w = 0, h = 0, normalX = 0, normalY = 0, hoverX = 0, hoverY = 0;
};

struct GalleryEntry {
  int x = 0, y = 0;
  std::string flag;
  std::vector<std::string> pictures;  // the album's pictures; replay: the thumbnail's picture
};

struct Gallery {
  int width = 140, height = 105, stepX = 0, stepY = 0;
  GalleryButton exit, prev, next;
  std::vector<std::vector<GalleryEntry>> pages;
};

struct GameLayout {
  int titleMenuX = 0, titleMenuY = 0;
  int endingPages = 0;
  std::vector<char> faces;  // the letter of face 0, 1, ...
  Gallery album, replay;
};

GameLayout ReadGameLayout(const std::string& configPath);

}  // namespace gamegen

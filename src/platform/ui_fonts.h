// The font of the window's dialogs, menus and boxes: one Dear ImGui atlas that the window's UI
// contexts share, with the fixed-pitch Japanese gothic face (so list box lines keep their
// columns: a full-width character is two half-width ones wide), holding the Japanese ranges and
// every character noted for display (ui_glyphs.h). When new characters are noted the atlas is
// stale; the window builds it again between frames, with the renderer's font textures.
#pragma once

#include <cstdint>
#include <vector>

struct ImFontAtlas;

namespace platform {

class UiFonts {
 public:
  // Adds the face at size (pixels) to atlas; the built-in face when no Japanese face exists.
  void Load(ImFontAtlas* atlas, float size);
  // Characters were noted since the glyphs were last built.
  bool Stale() const;
  // Builds the glyphs again from the ranges and the noted characters. Only between frames:
  // every texture made from the atlas must be made again afterwards.
  void Rebuild();

 private:
  ImFontAtlas* atlas_ = nullptr;
  std::vector<std::uint16_t> ranges_;  // the atlas reads them while it builds
  std::uint64_t built_ = 0;
};

// The noted characters that a face of the current context's atlas has no glyph for.
std::vector<char32_t> MissingUiGlyphs();

}  // namespace platform

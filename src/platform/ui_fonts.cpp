#include "platform/ui_fonts.h"

#include <imgui.h>

#include "platform/font_catalog.h"
#include "platform/ui_glyphs.h"

namespace platform {

void UiFonts::Load(ImFontAtlas* atlas, float size) {
  atlas_ = atlas;
  ranges_ = UiGlyphRanges(atlas->GetGlyphRangesJapanese());
  built_ = UiGlyphGeneration();
  std::string path = JapaneseGothicFontPath();
  // Glyphs at whole pixels, rasterised once each: with the thousands of Japanese glyphs the
  // default threefold horizontal oversampling makes the first frame wait a quarter second.
  ImFontConfig config;
  config.OversampleH = 1;
  config.OversampleV = 1;
  config.PixelSnapH = true;
  if (path.empty() || !atlas->AddFontFromFileTTF(path.c_str(), size, &config, ranges_.data())) atlas->AddFontDefault();
}

bool UiFonts::Stale() const { return atlas_ && built_ != UiGlyphGeneration(); }

void UiFonts::Rebuild() {
  if (!atlas_) return;
  ranges_ = UiGlyphRanges(atlas_->GetGlyphRangesJapanese());
  built_ = UiGlyphGeneration();
  // The faces' file data stay in the atlas, so only the glyphs are made again, and the fonts
  // keep their addresses.
  for (ImFontConfig& config : atlas_->ConfigData) config.GlyphRanges = ranges_.data();
  atlas_->ClearTexData();
  atlas_->Build();
}

std::vector<char32_t> MissingUiGlyphs() {
  std::vector<char32_t> missing;
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  for (char32_t c : NotedUiCharacters()) {
    bool found = true;
    for (int i = 0; found && i < atlas->Fonts.Size; ++i)
      found = atlas->Fonts[i]->FindGlyphNoFallback(static_cast<ImWchar>(c)) != nullptr;
    if (!found) missing.push_back(c);
  }
  return missing;
}

}  // namespace platform

// A synthetic font whose glyphs are filled boxes of known size, so text layout and blending can
// be checked pixel by pixel. Every text output is logged.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/font.h"

namespace support {

class BoxFont : public platform::Font {
 public:
  struct Box {
    int left, top, width, height;  // from the cell's top-left
  };
  struct Output {
    int x, y;
    std::string text;
    std::uint32_t colour;
    bool operator==(const Output&) const = default;
  };

  // Double-byte characters draw fullBox and advance by height, single-byte ones halfBox and
  // advance by height / 2; spaces (0x20, 0x8140) and codes above 0xFFFF are blank. Grey glyphs
  // hold the level grey (0 to 64) everywhere in the box.
  BoxFont(int height, int ascent, Box fullBox, Box halfBox, int grey = 64, std::vector<Output>* log = nullptr)
      : Font(platform::FontFile{"", 0, "Box"}, height, ascent), full_(fullBox), half_(halfBox), grey_(grey), log_(log) {}

  const platform::GreyGlyph& Grey(std::uint32_t code) override {
    auto [it, added] = greyGlyphs_.try_emplace(code);
    platform::GreyGlyph& glyph = it->second;
    if (!added) return glyph;
    glyph.advance = Advance(code);
    if (Blank(code)) return glyph;
    const Box& box = BoxOf(code);
    glyph.width = box.width;
    glyph.height = box.height;
    glyph.originX = box.left;
    glyph.originY = Ascent() - box.top;
    glyph.stride = (box.width + 3) & ~3;
    glyph.bits.assign(static_cast<std::size_t>(glyph.stride) * box.height, 0);
    for (int y = 0; y < box.height; ++y)
      for (int x = 0; x < box.width; ++x) glyph.bits[y * glyph.stride + x] = static_cast<std::uint8_t>(grey_);
    return glyph;
  }

  const platform::BilevelGlyph& Bilevel(std::uint32_t code) override {
    auto [it, added] = bilevelGlyphs_.try_emplace(code);
    platform::BilevelGlyph& glyph = it->second;
    if (!added) return glyph;
    glyph.advance = Advance(code);
    if (Blank(code)) return glyph;
    const Box& box = BoxOf(code);
    for (int y = 0; y < box.height; ++y) glyph.runs.push_back({box.top + y - Ascent(), box.left, box.left + box.width});
    return glyph;
  }

  int TextOut(const platform::PixelTarget& target, int x, int y, std::string_view text, std::uint32_t colorref,
              std::optional<std::uint32_t> background) override {
    if (log_) log_->push_back({x, y, std::string(text), colorref});
    return Font::TextOut(target, x, y, text, colorref, background);
  }

 private:
  static bool Blank(std::uint32_t code) { return code == 0x20 || code == 0x8140 || code > 0xFFFF; }
  const Box& BoxOf(std::uint32_t code) const { return code > 0xFF ? full_ : half_; }
  int Advance(std::uint32_t code) const { return code > 0xFF ? Height() : Height() / 2; }

  Box full_, half_;
  int grey_;
  std::vector<Output>* log_;
  std::unordered_map<std::uint32_t, platform::GreyGlyph> greyGlyphs_;
  std::unordered_map<std::uint32_t, platform::BilevelGlyph> bilevelGlyphs_;
};

}  // namespace support

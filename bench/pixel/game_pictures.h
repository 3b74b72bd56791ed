// Pictures shaped like the game's layers, as 32-bit B,G,R,T pixels (T 0 opaque, 255 invisible):
// random colours, the transparency by the layer's shape. Real layers are mostly wholly opaque or
// wholly invisible with a soft edge between, unlike uniformly random transparency.
// Shared by the pixel, drawing-engine and decoder benchmarks.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace game_pictures {

// The transparency of pixel (x, y) of a w x h layer.
using Shape = std::uint32_t (*)(int x, int y, int w, int h);

inline std::uint32_t Opaque(int, int, int, int) { return 0; }

// A character layer (300 x 600 in the game): a figure opaque inside an ellipse, invisible outside
// it, with a soft edge between; about 56 % opaque, 33 % invisible.
inline std::uint32_t CharacterLayer(int x, int y, int w, int h) {
  double dx = (x - w / 2.0) / (w * 0.4), dy = (y - h * 0.55) / (h * 0.5);
  double d = dx * dx + dy * dy;
  if (d < 0.9) return 0;
  if (d > 1.1) return 255;
  return static_cast<std::uint32_t>((d - 0.9) / 0.2 * 255);
}

// A message window (760 x 150): a half-transparent pane inside an opaque frame 6 pixels wide,
// with rounded corners invisible outside a radius of 16.
inline std::uint32_t MessageWindow(int x, int y, int w, int h) {
  constexpr int kRadius = 16, kFrame = 6;
  int cx = std::clamp(x, kRadius, w - 1 - kRadius), cy = std::clamp(y, kRadius, h - 1 - kRadius);
  double out = std::hypot(x - cx, y - cy);
  if (out > kRadius) return 255;
  int inside = std::min({x, y, w - 1 - x, h - 1 - y});
  return inside < kFrame ? 0 : 96;
}

// A text layer (700 x 120): lines of 24-pixel glyph cells, each with a few opaque strokes two
// pixels wide and an anti-aliased pixel on each side, on an invisible layer.
inline std::uint32_t TextLayer(int x, int y, int, int) {
  int cx = x % 24, cy = y % 30, cell = x / 24 * 7 + y / 30 * 13;
  if (cy >= 24 || cx >= 22) return 255;
  auto stroke = [](int at, int pos) {
    int d = std::abs(2 * pos - 2 * at - 1);  // distance from the stroke's middle, in half pixels
    return d <= 1 ? 0 : d <= 3 ? 160 : 255;
  };
  std::uint32_t t = 255;
  t = std::min<std::uint32_t>(t, stroke(4 + cell % 5 * 3, cy));      // a horizontal stroke
  t = std::min<std::uint32_t>(t, stroke(16 - cell % 3 * 2, cy));     // another
  t = std::min<std::uint32_t>(t, stroke(5 + cell % 4 * 4, cx));      // a vertical stroke
  return t;
}

// A w x h layer of the given shape with random colours.
inline std::vector<std::uint32_t> Layer(int w, int h, std::uint32_t seed, Shape shape) {
  std::vector<std::uint32_t> pixels(std::size_t(w) * std::size_t(h));
  std::mt19937 rng(seed);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) pixels[std::size_t(y) * w + x] = (rng() & 0xffffff) | shape(x, y, w, h) << 24;
  return pixels;
}

}  // namespace game_pictures

// An RGBA picture with the few drawing operations the generated game pictures need: gradients,
// anti-aliased shapes and compositing of one picture over another.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gamegen {

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

// Linear mix of two colours, t from 0 (a) to 1 (b); alpha mixes too.
Rgba Mix(Rgba a, Rgba b, double t);
Rgba WithAlpha(Rgba c, int alpha);

struct Point {
  double x, y;
};

class Canvas {
 public:
  Canvas(int width, int height, Rgba fill = {0, 0, 0, 0});

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  Rgba At(int x, int y) const { return m_pixels[static_cast<std::size_t>(y) * m_width + x]; }
  void Set(int x, int y, Rgba c) { m_pixels[static_cast<std::size_t>(y) * m_width + x] = c; }

  // Lays colour c over pixel (x, y) with the given coverage (0 to 1) times c's alpha.
  void Blend(int x, int y, Rgba c, double coverage = 1.0);

  void FillRect(int x, int y, int w, int h, Rgba c);
  // Replaces the pixels of a rectangle, alpha included (for clearing to transparent).
  void ClearRect(int x, int y, int w, int h, Rgba c = {0, 0, 0, 0});
  void VerticalGradient(int x, int y, int w, int h, Rgba top, Rgba bottom);
  void HorizontalGradient(int x, int y, int w, int h, Rgba left, Rgba right);
  // Anti-aliased shapes; coverage is sampled 4 × 4 per pixel at the edges.
  void FillEllipse(double cx, double cy, double rx, double ry, Rgba c);
  void FillRoundRect(double x, double y, double w, double h, double radius, Rgba c);
  void FillPolygon(const std::vector<Point>& points, Rgba c);
  void StrokeRoundRect(double x, double y, double w, double h, double radius, double width, Rgba c);
  void Line(Point a, Point b, double width, Rgba c);
  // A soft round glow: c at the centre fading to nothing at radius.
  void Glow(double cx, double cy, double radius, Rgba c);

  // Composites src over this picture with its top-left corner at (x, y), scaled by opacity.
  void Draw(const Canvas& src, int x, int y, double opacity = 1.0);
  // Copies a rectangle of src unchanged (alpha included) to (x, y).
  void Copy(const Canvas& src, int sx, int sy, int w, int h, int x, int y);
  // Box-filtered shrink, or bilinear growth, to a new size.
  Canvas Scaled(int width, int height) const;
  Canvas Cropped(int x, int y, int w, int h) const;
  // Multiplies every colour by the factor (brightness), alpha kept.
  void Darken(double factor);

  // PNG file bytes (RGBA, or RGB when every pixel is opaque).
  std::string EncodePng() const;

 private:
  template <typename Inside>
  void FillShape(double x0, double y0, double x1, double y1, Rgba c, Inside inside);
  template <typename Inside>
  void FillPixels(int left, int top, int right, int bottom, Rgba c, Inside inside);

  int m_width, m_height;
  std::vector<Rgba> m_pixels;
};

}  // namespace gamegen

/*
 * Draws in software on a row-by-row array of RGBA pixels whose colours are not premultiplied by
 * alpha. Shapes work out a coverage for each pixel and pass it to Blend, which composites;
 * ClearRect, Copy and Scaled store through Set and so replace pixels. Curved shapes go through
 * FillPixels, which samples an inside test, while lines become polygons filled by scanline. Blend
 * ignores points outside the picture, but Set and At do not check, so their callers must clip
 * first.
 */
#include "canvas.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "support/image_writer.h"

namespace gamegen {

namespace {

// Rounds before clamping, so 127.5 gives 128 and -3 gives 0. The limits are long because lround
// returns long and std::clamp needs one type.
std::uint8_t Clamp8(double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

Rgba Mix(Rgba a, Rgba b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return {Clamp8(a.r + (b.r - a.r) * t), Clamp8(a.g + (b.g - a.g) * t), Clamp8(a.b + (b.b - a.b) * t),
          Clamp8(a.a + (b.a - a.a) * t)};
}

Rgba WithAlpha(Rgba c, int alpha) {
  // Without the clamp an alpha of 256 would wrap to 0 in the cast.
  c.a = static_cast<std::uint8_t>(std::clamp(alpha, 0, 255));
  return c;
}

Canvas::Canvas(int width, int height, Rgba fill)
    : m_width(width), m_height(height), m_pixels(static_cast<std::size_t>(width) * height, fill) {}

void Canvas::Blend(int x, int y, Rgba c, double coverage) {
  // Dropping outside points here lets gradients, glows and Draw hang over the edges.
  if (x < 0 || y < 0 || x >= m_width || y >= m_height || coverage <= 0 || c.a == 0) return;
  Rgba& d = m_pixels[static_cast<std::size_t>(y) * m_width + x];
  if (coverage >= 1 && c.a == 255) {
    d = c;
    return;
  }
  // The source's effective opacity: alpha 255 at coverage 0.5 gives 0.5.
  float sa = c.a / 255.0f * static_cast<float>(std::min(coverage, 1.0));
  if (d.a == 255) {  // the common case: over an opaque picture
    auto channel = [&](std::uint8_t s, std::uint8_t dv) { return static_cast<std::uint8_t>(s * sa + dv * (1 - sa) + 0.5f); };
    d = {channel(c.r, d.r), channel(c.g, d.g), channel(c.b, d.b), 255};
    return;
  }
  // Two half-opaque layers give oa = 0.5 + 0.5 * 0.5 = 0.75. Dividing by oa turns the weighted sum
  // back into a plain colour; over an empty pixel oa equals sa, so c's colour comes out undimmed.
  float da = d.a / 255.0f, oa = sa + da * (1 - sa);
  auto channel = [&](std::uint8_t s, std::uint8_t dv) {
    return static_cast<std::uint8_t>(std::min(255.0f, (s * sa + dv * da * (1 - sa)) / oa + 0.5f));
  };
  d = {channel(c.r, d.r), channel(c.g, d.g), channel(c.b, d.b), static_cast<std::uint8_t>(oa * 255 + 0.5f)};
}

void Canvas::FillRect(int x, int y, int w, int h, Rgba c) {
  // Clips before looping: x = -4 with w = 10 fills columns 0 to 5.
  for (int j = std::max(0, y); j < std::min(m_height, y + h); ++j)
    for (int i = std::max(0, x); i < std::min(m_width, x + w); ++i) Blend(i, j, c);
}

void Canvas::ClearRect(int x, int y, int w, int h, Rgba c) {
  for (int j = std::max(0, y); j < std::min(m_height, y + h); ++j)
    for (int i = std::max(0, x); i < std::min(m_width, x + w); ++i) Set(i, j, c);
}

void Canvas::VerticalGradient(int x, int y, int w, int h, Rgba top, Rgba bottom) {
  for (int j = 0; j < h; ++j) {
    // Dividing by h - 1 makes the last row exactly bottom: five rows get 0, 0.25, 0.5, 0.75 and 1.
    // A single row takes top, which avoids dividing by zero.
    Rgba c = Mix(top, bottom, h > 1 ? static_cast<double>(j) / (h - 1) : 0.0);
    for (int i = 0; i < w; ++i) Blend(x + i, y + j, c);
  }
}

void Canvas::HorizontalGradient(int x, int y, int w, int h, Rgba left, Rgba right) {
  for (int i = 0; i < w; ++i) {
    Rgba c = Mix(left, right, w > 1 ? static_cast<double>(i) / (w - 1) : 0.0);
    for (int j = 0; j < h; ++j) Blend(x + i, y + j, c);
  }
}

// Coverage of each pixel of the bounding box: whole when its four corners agree, else 4 × 4
// samples. Good enough for the convex and gently concave shapes drawn here.
template <typename Inside>
void Canvas::FillShape(double x0, double y0, double x1, double y1, Rgba c, Inside inside) {
  // The ends are exclusive, so the extra one keeps the pixel at the rounded-up edge in range.
  FillPixels(static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), static_cast<int>(std::ceil(x1)) + 1,
             static_cast<int>(std::ceil(y1)) + 1, c, inside);
}

template <typename Inside>
void Canvas::FillPixels(int left, int top, int right, int bottom, Rgba c, Inside inside) {
  left = std::max(0, left), top = std::max(0, top), right = std::min(m_width, right), bottom = std::min(m_height, bottom);
  for (int j = top; j < bottom; ++j) {
    for (int i = left; i < right; ++i) {
      // Only four inside corners skip the sampling. A pixel with none is still sampled, since a
      // thin shape can pass between its corners.
      int corners = inside(i, j) + inside(i + 1, j) + inside(i, j + 1) + inside(i + 1, j + 1);
      if (corners == 4) {
        Blend(i, j, c);
      } else {
        // Samples lie at 1/8, 3/8, 5/8 and 7/8 of the pixel in both directions; 8 hits of 16 give
        // half coverage.
        int hits = 0;
        for (int sy = 0; sy < 4; ++sy)
          for (int sx = 0; sx < 4; ++sx) hits += inside(i + (sx + 0.5) / 4, j + (sy + 0.5) / 4);
        if (hits) Blend(i, j, c, hits / 16.0);
      }
    }
  }
}

void Canvas::FillEllipse(double cx, double cy, double rx, double ry, Rgba c) {
  // Also keeps the division by rx and ry below defined.
  if (rx <= 0 || ry <= 0) return;
  FillShape(cx - rx, cy - ry, cx + rx, cy + ry, c, [&](double x, double y) {
    double dx = (x - cx) / rx, dy = (y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
  });
}

void Canvas::FillRoundRect(double x, double y, double w, double h, double radius, Rgba c) {
  // A radius above half the shorter side would cross the limits of the clamps below, which
  // std::clamp does not allow. With w = 10 and h = 40, a radius of 8 becomes 5.
  radius = std::min({radius, w / 2, h / 2});
  FillShape(x, y, x + w, y + h, c, [&](double px, double py) {
    if (px < x || py < y || px > x + w || py > y + h) return false;
    // (qx, qy) is the nearest point of the box inset by radius. Beside a straight edge the
    // distance never exceeds radius, so this test cuts only the corners.
    double qx = std::clamp(px, x + radius, x + w - radius), qy = std::clamp(py, y + radius, y + h - radius);
    return (px - qx) * (px - qx) + (py - qy) * (py - qy) <= radius * radius;
  });
}

void Canvas::StrokeRoundRect(double x, double y, double w, double h, double radius, double width, Rgba c) {
  radius = std::min({radius, w / 2, h / 2});
  double inner = std::max(0.0, radius - width);
  auto within = [](double px, double py, double ox, double oy, double ow, double oh, double r) {
    if (px < ox || py < oy || px > ox + ow || py > oy + oh) return false;
    double qx = std::clamp(px, ox + r, ox + ow - r), qy = std::clamp(py, oy + r, oy + oh - r);
    return (px - qx) * (px - qx) + (py - qy) * (py - qy) <= r * r;
  };
  auto ring = [&](double px, double py) {
    // The ring is the outer shape minus the same shape inset by width. If width is more than half
    // a side, the inner box has negative size and holds no point, so the shape is filled whole.
    return within(px, py, x, y, w, h, radius) && !within(px, py, x + width, y + width, w - 2 * width, h - 2 * width, inner);
  };
  // Only the band along the edges can be covered: four strips that do not overlap.
  int band = static_cast<int>(std::ceil(std::max(radius, width))) + 1;
  int left = static_cast<int>(std::floor(x)), top = static_cast<int>(std::floor(y));
  int right = static_cast<int>(std::ceil(x + w)) + 1, bottom = static_cast<int>(std::ceil(y + h)) + 1;
  // In a small box the strips would overlap and blend a translucent colour twice, so the box is
  // done in one pass. A 48 x 48 box with radius 8 and width 2 has a band of 9 and takes the
  // strips.
  if (right - left <= 2 * band || bottom - top <= 2 * band) {
    FillPixels(left, top, right, bottom, c, ring);
    return;
  }
  FillPixels(left, top, right, top + band, c, ring);
  FillPixels(left, bottom - band, right, bottom, c, ring);
  FillPixels(left, top + band, left + band, bottom - band, c, ring);
  FillPixels(right - band, top + band, right, bottom - band, c, ring);
}

// Scanline filling: per pixel row, four sub-rows whose spans between crossings (even-odd)
// add their exact horizontal overlap with each pixel.
void Canvas::FillPolygon(const std::vector<Point>& points, Rgba c) {
  if (points.size() < 3) return;
  double y0 = points[0].y, y1 = y0;
  for (const Point& p : points) y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  int top = std::max(0, static_cast<int>(std::floor(y0))), bottom = std::min(m_height, static_cast<int>(std::ceil(y1)) + 1);
  std::vector<float> coverage(static_cast<std::size_t>(m_width) + 1);
  std::vector<double> crossings;
  for (int j = top; j < bottom; ++j) {
    std::fill(coverage.begin(), coverage.end(), 0.0f);
    // Starts as an empty range, so a row without crossings blends nothing.
    int first = m_width, last = -1;
    for (int sub = 0; sub < 4; ++sub) {
      double y = j + (sub + 0.5) / 4;
      crossings.clear();
      // k trails i and starts at the last point, which closes the outline.
      for (std::size_t i = 0, k = points.size() - 1; i < points.size(); k = i++) {
        const Point &a = points[i], &b = points[k];
        // Comparing with > on both ends counts a vertex lying on the sample line once for the
        // edges passing through it, which keeps the crossings paired. Horizontal edges never pass
        // the test, so b.y - a.y is not zero.
        if ((a.y > y) != (b.y > y)) crossings.push_back((b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x);
      }
      std::sort(crossings.begin(), crossings.end());
      for (std::size_t n = 0; n + 1 < crossings.size(); n += 2) {
        double xa = std::clamp(crossings[n], 0.0, static_cast<double>(m_width));
        double xb = std::clamp(crossings[n + 1], 0.0, static_cast<double>(m_width));
        for (int i = static_cast<int>(xa); i < m_width && i <= static_cast<int>(xb); ++i) {
          // A span from 2.25 to 4.5 covers 0.75 of pixel 2, all of pixel 3 and half of pixel 4;
          // each sub-row adds a quarter of that.
          double overlap = std::min(xb, i + 1.0) - std::max(xa, static_cast<double>(i));
          if (overlap > 0) coverage[i] += static_cast<float>(overlap / 4);
          first = std::min(first, i), last = std::max(last, i);
        }
      }
    }
    // Float sums can end just below 1; rounding them up keeps an opaque interior on Blend's direct
    // store.
    for (int i = first; i <= last; ++i)
      if (coverage[i] > 0) Blend(i, j, c, coverage[i] > 0.999f ? 1.0 : coverage[i]);
  }
}

void Canvas::Line(Point a, Point b, double width, Rgba c) {
  double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
  // A line without length has no direction to take a normal from.
  if (length == 0) return;
  // The normal is half the width long: from (0, 0) to (10, 0) with width 4, the corners lie at y =
  // 2 and y = -2. The ends are cut flat at a and b.
  double nx = -dy / length * width / 2, ny = dx / length * width / 2;
  FillPolygon({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}}, c);
}

void Canvas::Glow(double cx, double cy, double radius, Rgba c) {
  int left = std::max(0, static_cast<int>(cx - radius)), right = std::min(m_width, static_cast<int>(cx + radius) + 1);
  int top = std::max(0, static_cast<int>(cy - radius)), bottom = std::min(m_height, static_cast<int>(cy + radius) + 1);
  for (int j = top; j < bottom; ++j) {
    for (int i = left; i < right; ++i) {
      double d = std::hypot(i + 0.5 - cx, j + 0.5 - cy) / radius;
      // The falloff is squared, so halfway out a quarter of c's strength is left.
      if (d < 1) Blend(i, j, c, (1 - d) * (1 - d));
    }
  }
}

void Canvas::Draw(const Canvas& src, int x, int y, double opacity) {
  for (int j = 0; j < src.m_height; ++j)
    for (int i = 0; i < src.m_width; ++i) Blend(x + i, y + j, src.At(i, j), opacity);
}

void Canvas::Copy(const Canvas& src, int sx, int sy, int w, int h, int x, int y) {
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      int tx = x + i, ty = y + j, fx = sx + i, fy = sy + j;
      if (tx < 0 || ty < 0 || tx >= m_width || ty >= m_height) continue;
      // A source point outside src leaves the target pixel as it was.
      if (fx < 0 || fy < 0 || fx >= src.m_width || fy >= src.m_height) continue;
      Set(tx, ty, src.At(fx, fy));
    }
  }
}

Canvas Canvas::Scaled(int width, int height) const {
  Canvas out(width, height);
  if (width > m_width || height > m_height) {  // growing: bilinear, with premultiplied alpha
    for (int j = 0; j < height; ++j) {
      // Lines up pixel centres: growing 2 rows to 4 reads rows -0.25, 0.25, 0.75 and 1.25, and the
      // clamp holds the first and last at 0 and 1.
      double fy = std::clamp((j + 0.5) * m_height / height - 0.5, 0.0, m_height - 1.0);
      int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, m_height - 1);
      double ty = fy - y0;
      for (int i = 0; i < width; ++i) {
        double fx = std::clamp((i + 0.5) * m_width / width - 0.5, 0.0, m_width - 1.0);
        int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, m_width - 1);
        double tx = fx - x0, r = 0, g = 0, b = 0, a = 0;
        for (auto [x, y, w] : {std::tuple{x0, y0, (1 - tx) * (1 - ty)}, std::tuple{x1, y0, tx * (1 - ty)},
                               std::tuple{x0, y1, (1 - tx) * ty}, std::tuple{x1, y1, tx * ty}}) {
          Rgba p = At(x, y);
          // Weighting by alpha keeps the hidden colour of transparent pixels from tinting the
          // edges.
          r += p.r * p.a * w, g += p.g * p.a * w, b += p.b * p.a * w, a += p.a * w;
        }
        out.Set(i, j, a > 0 ? Rgba{Clamp8(r / a), Clamp8(g / a), Clamp8(b / a), Clamp8(a)} : Rgba{0, 0, 0, 0});
      }
    }
    return out;
  }
  for (int j = 0; j < height; ++j) {
    // Neighbouring boxes meet without gap or overlap: 5 rows shrunk to 2 use rows 0 to 1 and 2 to
    // 4.
    int y0 = j * m_height / height, y1 = std::max(y0 + 1, (j + 1) * m_height / height);
    for (int i = 0; i < width; ++i) {
      int x0 = i * m_width / width, x1 = std::max(x0 + 1, (i + 1) * m_width / width);
      double r = 0, g = 0, b = 0, a = 0;
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
          Rgba p = At(x, y);
          r += p.r * p.a, g += p.g * p.a, b += p.b * p.a, a += p.a;
        }
      }
      double n = static_cast<double>(x1 - x0) * (y1 - y0);
      // Colour is divided by the alpha sum but alpha by the pixel count: an opaque red and an
      // empty pixel give full red at alpha 128.
      out.Set(i, j, a > 0 ? Rgba{Clamp8(r / a), Clamp8(g / a), Clamp8(b / a), Clamp8(a / n)} : Rgba{0, 0, 0, 0});
    }
  }
  return out;
}

Canvas Canvas::Cropped(int x, int y, int w, int h) const {
  // Starts transparent, and parts of the rectangle outside this picture stay so.
  Canvas out(w, h);
  out.Copy(*this, x, y, w, h, 0, 0);
  return out;
}

void Canvas::Darken(double factor) {
  for (Rgba& p : m_pixels) p = {Clamp8(p.r * factor), Clamp8(p.g * factor), Clamp8(p.b * factor), p.a};
}

std::string Canvas::EncodePng() const {
  bool opaque = std::all_of(m_pixels.begin(), m_pixels.end(), [](Rgba p) { return p.a == 255; });
  support::PngSpec spec;
  spec.width = static_cast<std::uint32_t>(m_width);
  spec.height = static_cast<std::uint32_t>(m_height);
  spec.colorType = opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA;
  std::size_t channels = opaque ? 3 : 4;
  // Rows are packed without padding, so one running pointer can fill them all.
  spec.rows.resize(m_pixels.size() * channels);
  std::uint8_t* out = spec.rows.data();
  for (Rgba p : m_pixels) {
    out[0] = p.r, out[1] = p.g, out[2] = p.b;
    if (!opaque) out[3] = p.a;
    out += channels;
  }
  return support::WritePng(spec);
}

}  // namespace gamegen

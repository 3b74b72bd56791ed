/*
 * Paints the game's 800 × 600 backgrounds and event pictures, plus the transparent overlays laid
 * on them. A table ties each picture name to a painter function; listing, drawing by name and
 * composing a scene all go through it. Painters build a Canvas back to front, so later shapes hide
 * earlier ones, and take scattered detail from fixed seeds so that a rerun gives the same picture.
 * An overlay repeats the coordinates of its base as plain numbers, so moving a window, horizon or
 * figure in one means moving it in the other. Pictures drawn by name are kept in a cache under a
 * mutex, because several job threads ask for them.
 */
#include "scenery.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

#include "figures.h"
#include "picture_names.h"

namespace gamegen {

namespace {

constexpr int kW = 800, kH = 600;

// A small deterministic generator for stars, ripples and leaves.
struct Scatter {
  // Unsigned, so the multiplication below wraps modulo 2^32 by definition instead of overflowing.
  std::uint32_t state;
  explicit Scatter(std::uint32_t seed) : state(seed) {}
  // Returns a value from 0 up to but not including 1: the top 24 bits of the state divided by
  // 2^24. The low 8 bits are dropped because they repeat with short periods in this kind of
  // generator. Adding or removing a call shifts all later values of the same Scatter, and so
  // changes the rest of the picture.
  double Next() {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) / 16777216.0;
  }
};

// Scatters stars over the full width and from the top down to maxY. It has no other clipping, so a
// caller that wants stars in a narrower area has to cut them out itself.
void Stars(Canvas& c, int count, int maxY, std::uint32_t seed) {
  Scatter s(seed);
  for (int i = 0; i < count; ++i) {
    double x = s.Next() * kW, y = s.Next() * maxY, r = 0.6 + s.Next() * 1.6;
    // The opacity runs from 140 to just under 255, so it fits the eight-bit channel.
    c.FillEllipse(x, y, r, r, {255, 255, 230, static_cast<std::uint8_t>(140 + s.Next() * 115)});
    // Radii run from 0.6 to 2.2, so about a quarter of the stars, those above 1.8, get a halo.
    if (r > 1.8) c.Glow(x, y, r * 5, {200, 220, 255, 90});
  }
}

// Fills from the horizon to the bottom edge. The parameters are near then far, but the gradient
// takes the far colour first because its top is the horizon.
void Sea(Canvas& c, int horizon, Rgba near, Rgba far, std::uint32_t seed) {
  c.VerticalGradient(0, horizon, kW, kH - horizon, far, near);
  Scatter s(seed);
  for (int i = 0; i < 140; ++i) {
    // Ripples lengthen towards the viewer for perspective. With the horizon at 330, one at y 336
    // is 11.5 long and one at y 590 is 75 long.
    double y = horizon + 6 + s.Next() * (kH - horizon), x = s.Next() * kW, len = 10 + (y - horizon) * 0.25;
    c.Line({x, y}, {x + len, y}, 1.5, {255, 255, 255, 70});
  }
}

void Clouds(Canvas& c, std::uint32_t seed, Rgba colour) {
  Scatter s(seed);
  for (int i = 0; i < 5; ++i) {
    double x = s.Next() * kW, y = 40 + s.Next() * 160;
    // The puffs sit at -56, -28, 0, 28 and 56 from x. Their radius of 40 is larger than the
    // spacing of 28, so they merge into one cloud.
    for (int k = 0; k < 5; ++k) c.FillEllipse(x + k * 28 - 56, y + std::sin(k * 1.7) * 8, 40, 20 + k % 2 * 8, colour);
  }
}

// Draws a tower whose foot is at baseY and whose masonry is height tall; the gallery, lamp and
// roof rise above that by another three times half. All widths derive from height, so the shape
// scales as a whole: a height of 330 gives a half of 29.7 and a foot 83 wide.
void Lighthouse(Canvas& c, double x, double baseY, double height, bool lit) {
  double half = height * 0.09;
  c.FillPolygon({{x - half * 1.4, baseY}, {x + half * 1.4, baseY}, {x + half, baseY - height}, {x - half, baseY - height}},
                {246, 246, 242, 255});
  for (int band = 1; band <= 2; ++band) {
    // The red bands cover 22 to 32 and 52 to 62 per cent of the height.
    double y0 = baseY - height * (0.22 + 0.3 * (band - 1)), y1 = y0 - height * 0.1;
    // Follows the taper of the tower, from 1.4 × half at the foot to 1 × half at the top, so that
    // the band edges meet the walls. At 22 per cent the factor is 1.4 - 0.4 × 0.22 = 1.312.
    double w0 = half * (1.4 - 0.4 * (baseY - y0) / height), w1 = half * (1.4 - 0.4 * (baseY - y1) / height);
    c.FillPolygon({{x - w0, y0}, {x + w0, y0}, {x + w1, y1}, {x - w1, y1}}, {196, 58, 54, 255});
  }
  c.FillRect(static_cast<int>(x - half * 1.2), static_cast<int>(baseY - height - half * 0.5), static_cast<int>(half * 2.4),
             static_cast<int>(half * 0.5), {60, 60, 70, 255});
  // The glass starts 1.9 × half above the masonry and is 1.4 × half tall, so it ends exactly on
  // the gallery slab, which is 0.5 × half thick.
  c.FillRoundRect(x - half * 0.8, baseY - height - half * 1.9, half * 1.6, half * 1.4, 3,
                  lit ? Rgba{255, 240, 170, 255} : Rgba{120, 150, 170, 255});
  c.FillPolygon({{x - half, baseY - height - half * 1.9}, {x + half, baseY - height - half * 1.9}, {x, baseY - height - half * 3}},
                {180, 50, 48, 255});
  if (lit) c.Glow(x, baseY - height - half * 1.2, height * 0.5, {255, 240, 170, 150});
}

void Lantern(Canvas& c, double x, double y, Rgba colour) {
  // The glow goes first so that the paper body and its dark caps stay crisp on top of it.
  c.Glow(x, y, 34, WithAlpha(colour, 120));
  c.FillRoundRect(x - 11, y - 15, 22, 30, 9, colour);
  c.FillRect(static_cast<int>(x - 7), static_cast<int>(y - 18), 14, 4, {40, 30, 30, 255});
  c.FillRect(static_cast<int>(x - 7), static_cast<int>(y + 14), 14, 4, {40, 30, 30, 255});
}

// H01: the harbour pier by day.
Canvas Harbour() {
  Canvas c(kW, kH, {0, 0, 0, 255});
  c.VerticalGradient(0, 0, kW, 330, {88, 150, 222, 255}, {200, 228, 246, 255});
  Clouds(c, 11, {255, 255, 255, 220});
  // The headland's lower edge is at 330, the horizon passed to Sea, so no gap shows between them.
  // The lighthouse stands on it with its foot at 276, just below the ridge.
  c.FillPolygon({{520, 330}, {600, 280}, {700, 270}, {800, 300}, {800, 330}}, {96, 128, 110, 255});
  Lighthouse(c, 690, 276, 110, false);
  Sea(c, 330, {40, 96, 150, 255}, {110, 170, 210, 255}, 12);
  c.FillPolygon({{0, 600}, {0, 430}, {420, 400}, {520, 410}, {380, 600}}, {150, 112, 78, 255});
  // The plank lines start 50 apart at the bottom edge and end 9 apart at the far end, which makes
  // the pier recede.
  for (int i = 0; i < 9; ++i) c.Line({static_cast<double>(i * 50), 600}, {440.0 + i * 9, 404}, 2, {110, 80, 56, 255});
  for (double x : {120.0, 300.0}) {
    c.FillRoundRect(x, 440, 26, 40, 8, {60, 60, 66, 255});
    c.FillEllipse(x + 13, 440, 17, 7, {80, 80, 88, 255});
  }
  return c;
}

// H02: the café "Shiosai" inside.
Canvas Cafe() {
  Canvas c(kW, kH, {0, 0, 0, 255});
  c.VerticalGradient(0, 0, kW, kH, {232, 206, 170, 255}, {190, 150, 110, 255});
  c.FillRoundRect(460, 70, 280, 220, 10, {120, 86, 60, 255});
  c.VerticalGradient(474, 84, 252, 100, {120, 180, 230, 255}, {200, 230, 246, 255});
  // The sea half of the window begins at 184, where the sky half ends. Together they fill x 474 to
  // 726 and y 84 to 276, the area that Rain covers again.
  c.VerticalGradient(474, 184, 252, 92, {70, 130, 180, 255}, {40, 96, 150, 255});
  c.FillRect(596, 84, 8, 192, {120, 86, 60, 255});
  for (int shelf = 0; shelf < 2; ++shelf) {
    c.FillRect(60, 120 + shelf * 90, 300, 10, {120, 80, 50, 255});
    // Each cup is 34 tall and starts 34 above its shelf, so it stands on the board: 86 + 34 = 120
    // for the upper one.
    for (int k = 0; k < 6; ++k)
      c.FillRoundRect(72 + k * 48, 86 + shelf * 90, 30, 34, 6, Mix({240, 240, 236, 255}, {90, 150, 170, 255}, (k % 3) / 3.0));
  }
  for (int k = 0; k < 3; ++k) {
    double x = 180 + k * 220;
    c.Line({x, 0}, {x, 60}, 2, {60, 40, 30, 255});
    c.FillPolygon({{x - 30, 86}, {x + 30, 86}, {x + 16, 56}, {x - 16, 56}}, {230, 160, 80, 255});
    c.Glow(x, 92, 90, {255, 220, 150, 110});
  }
  c.FillRect(0, 400, kW, 200, {110, 70, 44, 255});
  c.FillRect(0, 392, kW, 16, {150, 100, 64, 255});
  return c;
}

// H03: the lighthouse on the cape.
Canvas Cape(double lighthouseX) {
  Canvas c(kW, kH, {0, 0, 0, 255});
  c.VerticalGradient(0, 0, kW, 420, {70, 130, 210, 255}, {190, 220, 240, 255});
  Clouds(c, 31, {255, 255, 255, 200});
  Sea(c, 420, {36, 90, 140, 255}, {100, 160, 200, 255}, 32);
  c.FillPolygon({{0, 600}, {0, 470}, {200, 440}, {500, 450}, {800, 500}, {800, 600}}, {90, 140, 80, 255});
  c.FillPolygon({{0, 600}, {0, 520}, {300, 500}, {800, 560}, {800, 600}}, {70, 116, 64, 255});
  // A foot at 470 and a height of 330 put the masonry top at y 140 and the lamp glass at about y
  // 84 to 125. Beam starts its light at y 110 to hit that glass, so these numbers have to change
  // together.
  Lighthouse(c, lighthouseX, 470, 330, false);
  c.FillRect(static_cast<int>(lighthouseX) + 20, 420, 60, 50, {236, 232, 222, 255});
  return c;
}

// The default position has to equal the one in Beam() below, since H030100 is laid over H030000.
Canvas Cape() { return Cape(420); }

// H04: the observatory under its dome.
Canvas Observatory() {
  Canvas c(kW, kH, {0, 0, 0, 255});
  c.VerticalGradient(0, 0, kW, kH, {60, 62, 84, 255}, {30, 30, 44, 255});
  c.FillEllipse(400, 330, 420, 330, {78, 80, 104, 255});
  c.FillPolygon({{350, 0}, {450, 0}, {440, 320}, {360, 320}}, {14, 18, 40, 255});
  // The stars are drawn on a separate transparent canvas and only the columns of the dome's slit
  // are copied, because Stars spreads over the full width. The telescope follows later so that it
  // covers them.
  Canvas slit(kW, kH);
  Stars(slit, 30, 320, 41);
  for (int y = 0; y < 320; ++y)
    for (int x = 350; x < 450; ++x) c.Blend(x, y, slit.At(x, y));
  c.Line({260, 470}, {420, 200}, 46, {196, 198, 206, 255});
  c.Line({300, 440}, {410, 250}, 12, {150, 150, 160, 255});
  c.FillPolygon({{230, 600}, {290, 460}, {330, 460}, {390, 600}}, {80, 80, 90, 255});
  c.FillRect(520, 430, 240, 20, {120, 90, 60, 255});
  c.FillRect(540, 450, 12, 150, {90, 66, 44, 255});
  c.FillRect(730, 450, 12, 150, {90, 66, 44, 255});
  c.FillRoundRect(560, 400, 90, 30, 4, {230, 226, 210, 255});
  c.Glow(700, 400, 120, {255, 210, 140, 120});
  c.FillRect(0, 560, kW, 40, {44, 42, 52, 255});
  return c;
}

// H05: the street of the summer festival at night.
Canvas Festival() {
  Canvas c(kW, kH, {0, 0, 0, 255});
  c.VerticalGradient(0, 0, kW, kH, {16, 20, 56, 255}, {60, 40, 70, 255});
  Stars(c, 60, 200, 51);
  for (int k = 0; k < 6; ++k) {
    // Houses are 150 wide but only 140 apart, so neighbours overlap and the row has no gaps. Roof
    // heights alternate between 220 and 250.
    double x = k * 140 - 20, w = 150, roof = 220 + (k % 2) * 30;
    c.FillRect(static_cast<int>(x), static_cast<int>(roof), static_cast<int>(w), kH, {36, 30, 44, 255});
    c.FillPolygon({{x - 10, roof}, {x + w + 10, roof}, {x + w / 2, roof - 50}}, {28, 24, 36, 255});
    c.FillRect(static_cast<int>(x + 30), static_cast<int>(roof + 60), 40, 50, {250, 200, 120, 255});
  }
  c.FillRect(0, 470, kW, 130, {70, 60, 64, 255});
  for (int k = 0; k < 4; ++k) {  // night stalls with striped awnings
    double x = 30 + k * 200;
    c.FillRect(static_cast<int>(x), 400, 150, 80, {90, 60, 50, 255});
    c.Glow(x + 75, 440, 90, {255, 200, 120, 90});
    // The stripes touch along the top, 28.3 wide at steps of 28.3, and are 20 wide at steps of 25
    // below, which leaves small notches in the lower edge.
    for (int stripe = 0; stripe < 6; ++stripe)
      c.FillPolygon({{x - 10 + stripe * 28.3, 380}, {x + 18.3 + stripe * 28.3, 380}, {x + 14 + stripe * 25, 404}, {x - 6 + stripe * 25, 404}},
                    stripe % 2 ? Rgba{240, 240, 230, 255} : Rgba{200, 60, 60, 255});
    c.FillRect(static_cast<int>(x + 10), 410, 130, 30, {250, 220, 160, 255});
  }
  for (int k = 0; k < 11; ++k) {
    double x = 20 + k * 78, y = 250 + 30 * std::sin(k * 0.9);
    // The cord runs from the previous lantern's cap to this one's, both 18 above the centre, so it
    // recomputes the previous height from k - 1. The first lantern has nothing to its left and
    // gets no cord.
    if (k) c.Line({x - 78, 250 + 30 * std::sin((k - 1) * 0.9) - 18}, {x, y - 18}, 1.5, {30, 20, 20, 255});
    Lantern(c, x, y, k % 2 ? Rgba{240, 90, 60, 255} : Rgba{250, 170, 70, 255});
  }
  return c;
}

// H06: a room of the inn in the evening.
Canvas InnRoom() {
  Canvas c(kW, kH, {0, 0, 0, 255});
  c.VerticalGradient(0, 0, kW, 380, {226, 214, 186, 255}, {206, 190, 160, 255});
  c.FillRoundRect(90, 60, 320, 240, 4, {96, 70, 50, 255});
  c.VerticalGradient(104, 74, 292, 212, {250, 170, 110, 255}, {140, 110, 160, 255});
  c.Glow(300, 250, 70, {255, 220, 160, 200});
  for (int k = 1; k < 3; ++k) c.FillRect(104 + k * 97, 74, 6, 212, {96, 70, 50, 255});
  c.FillRect(0, 380, kW, 220, {196, 186, 120, 255});
  for (int k = 0; k < 5; ++k) c.Line({0, 380.0 + k * 50}, {800, 380.0 + k * 50}, 2, {150, 140, 90, 255});
  c.FillRoundRect(520, 330, 200, 90, 8, {120, 84, 56, 255});
  c.FillRect(0, 372, kW, 10, {110, 80, 56, 255});
  return c;
}

// H07: the lamp room at the top of the lighthouse, at night.
Canvas LampRoom() {
  Canvas c(kW, kH, {0, 0, 0, 255});
  c.VerticalGradient(0, 0, kW, kH, {14, 22, 60, 255}, {40, 50, 90, 255});
  Stars(c, 90, 360, 71);
  for (int k = 0; k <= 4; ++k) c.FillRect(k * 200 - 8, 0, 16, 420, {50, 54, 70, 255});
  c.FillRect(0, 400, kW, 200, {64, 66, 80, 255});
  c.FillRect(0, 392, kW, 12, {90, 92, 110, 255});
  // The lens rings go from the largest, 172 × 226, to the smallest, 62 × 96; in the opposite order
  // the large ones would be painted over the small ones.
  for (int r = 6; r >= 1; --r)
    c.FillEllipse(400, 300, 40.0 + r * 22, 70.0 + r * 26, Mix({140, 190, 200, 180}, {230, 250, 255, 220}, r / 6.0));
  c.FillRect(380, 440, 40, 160, {90, 90, 100, 255});
  return c;
}

// Overlays: transparent pictures for one digit of a series.
Canvas Dusk() {
  Canvas c(kW, kH);
  c.VerticalGradient(0, 0, kW, kH, {250, 120, 60, 120}, {120, 40, 80, 90});
  // The sun's centre at y 320 with a radius of 34 straddles the harbour's horizon at 330.
  c.Glow(200, 320, 180, {255, 190, 110, 200});
  c.FillEllipse(200, 320, 34, 34, {255, 210, 150, 255});
  return c;
}

// Overlay for the harbour. The hull lies between y 350 and 378, below the horizon at 330 and above
// the pier's far edge, so the ferry floats on open water.
Canvas Ferry() {
  Canvas c(kW, kH);
  c.FillPolygon({{180, 350}, {400, 350}, {380, 378}, {200, 378}}, {236, 236, 240, 255});
  c.FillRect(230, 326, 110, 26, {250, 250, 250, 255});
  c.FillRect(250, 312, 30, 16, {200, 60, 60, 255});
  for (int k = 0; k < 4; ++k) c.FillRect(242 + k * 24, 332, 14, 10, {80, 120, 170, 255});
  return c;
}

Canvas Rain() {
  Canvas c(kW, kH);
  // The same rectangle as the café's window panes. The streaks start inside it and stray at most a
  // few pixels, onto the window frame.
  c.FillRect(474, 84, 252, 192, {60, 80, 110, 110});
  Scatter s(81);
  for (int i = 0; i < 90; ++i) {
    double x = 474 + s.Next() * 250, y = 84 + s.Next() * 170;
    c.Line({x, y}, {x - 3, y + 14 + s.Next() * 10}, 1.2, {220, 230, 255, 170});
  }
  return c;
}

Canvas Night() {
  Canvas c(kW, kH);
  // A dark veil over the whole picture; the stars come after it so that they are not dimmed.
  c.FillRect(0, 0, kW, kH, {10, 16, 50, 170});
  Stars(c, 110, 400, 91);
  return c;
}

// Light from the lamp at x: a glow and two triangles that widen to the right and left picture
// edges. The edges are fixed, so moving x changes the length of both beams.
Canvas Beam(double x) {
  Canvas c(kW, kH);
  c.Glow(x, 118, 120, {255, 240, 170, 200});
  c.FillPolygon({{x, 110}, {800, 10}, {800, 200}}, {255, 240, 170, 90});
  c.FillPolygon({{x, 110}, {0, 40}, {0, 170}}, {255, 240, 170, 60});
  return c;
}

Canvas Beam() { return Beam(420); }

Canvas Fireworks() {
  Canvas c(kW, kH);
  for (int burst = 0; burst < 3; ++burst) {
    double cx = 180 + burst * 230, cy = 90 + (burst % 2) * 50;
    Rgba colour = burst == 0 ? Rgba{255, 120, 140, 255} : burst == 1 ? Rgba{140, 220, 255, 255} : Rgba{255, 230, 120, 255};
    c.Glow(cx, cy, 90, WithAlpha(colour, 70));
    for (int k = 0; k < 24; ++k) {
      // Steps of 15 degrees, so 24 rays close the circle. Each runs from radius 12 to 70 and
      // leaves the middle open.
      double a = k * M_PI / 12;
      c.Line({cx + 12 * std::cos(a), cy + 12 * std::sin(a)}, {cx + 70 * std::cos(a), cy + 70 * std::sin(a)}, 2.5, colour);
    }
  }
  return c;
}

// E01: Shiori behind the café counter.
Canvas CafeCounter() {
  Canvas c = Cafe();
  c.Darken(0.92);
  Canvas figure = Figure('A', 1, 2).Scaled(416, 780);
  c.Draw(figure, 200, 80);
  // A nearer counter is painted over the figure, hiding her from y 462 down, so that she stands
  // behind it.
  c.FillRect(0, 470, kW, 130, {120, 76, 48, 255});
  c.FillRect(0, 462, kW, 14, {160, 110, 70, 255});
  c.FillRoundRect(560, 420, 60, 50, 10, {245, 245, 240, 255});
  c.Glow(590, 410, 30, {255, 255, 255, 90});
  return c;
}

Canvas ShioriWink() {
  Canvas c(kW, kH);
  // Size and position must equal those of the figure in CafeCounter, or the winking face would not
  // land on her head.
  Canvas face = FigureFace('A', 4).Scaled(416, 780);
  c.Draw(face, 200, 80);
  return c;
}

// E02: Rize at the lamp room window.
Canvas RizeWindow() {
  Canvas c = LampRoom();
  Canvas figure = Figure('B', 1, 1).Scaled(416, 780);
  c.Draw(figure, 60, 70);
  return c;
}

Canvas RizeSmile() {
  Canvas c(kW, kH);
  // Uses the same 416 × 780 size and the same offset 60, 70 as the figure in RizeWindow.
  c.Draw(FigureFace('B', 2).Scaled(416, 780), 60, 70);
  return c;
}

// E03: the star tide: a night sea, the stone path and shooting stars (a 9-character series).
Canvas StarTide() {
  Canvas c(kW, kH, {0, 0, 0, 255});
  c.VerticalGradient(0, 0, kW, 330, {6, 10, 40, 255}, {40, 50, 110, 255});
  Stars(c, 220, 330, 101);
  Sea(c, 330, {10, 20, 50, 255}, {30, 44, 100, 255}, 102);
  c.FillEllipse(620, 332, 120, 20, {20, 30, 40, 255});
  c.FillPolygon({{560, 332}, {610, 290}, {660, 300}, {690, 332}}, {24, 34, 44, 255});
  return c;
}

Canvas StonePath() {
  Canvas c(kW, kH);
  for (int k = 0; k < 12; ++k) {
    // t goes from 0 at the viewer to 1 at the island: the stones move from (120, 590) to (600,
    // 340) while the radius shrinks from 40 to 10. The last one lies just off the island's shore
    // at y 332.
    double t = k / 11.0, x = 120 + t * 480, y = 590 - t * 250, r = 40 - t * 30;
    c.Glow(x, y, r * 2.4, {150, 220, 255, 120});
    c.FillEllipse(x, y, r, r * 0.35, {190, 236, 255, 230});
  }
  return c;
}

Canvas ShootingStars() {
  Canvas c(kW, kH);
  for (int k = 0; k < 4; ++k) {
    double x = 160 + k * 150, y = 40 + k * 30;
    c.Line({x, y}, {x + 110, y + 50}, 2, {255, 255, 240, 200});
    c.Glow(x + 110, y + 50, 12, {255, 255, 240, 255});
  }
  return c;
}

// E04: Shiori waving on the pier at sunrise.
Canvas ShioriSunrise() {
  Canvas c = Harbour();
  Canvas tint(kW, kH);
  tint.VerticalGradient(0, 0, kW, kH, {255, 180, 120, 110}, {255, 220, 180, 40});
  // The warm tint goes on before the figure, so it colours the harbour but not her.
  c.Draw(tint, 0, 0);
  c.Glow(640, 330, 200, {255, 230, 170, 220});
  c.Draw(Figure('A', 2, 2).Scaled(384, 720), 210, 60);
  return c;
}

// E05: the lighthouse lit again, Rize on the gallery.
Canvas LighthouseLit() {
  Canvas c = Cape();
  // Night darkens the cape first; the beam and the figure follow so that they keep their full
  // brightness.
  c.Draw(Night(), 0, 0);
  c.Draw(Beam(), 0, 0);
  c.Draw(Figure('B', 2, 2).Scaled(192, 360), 520, 250);
  return c;
}

// E06: Masago at the telescope.
Canvas MasagoTelescope() {
  Canvas c = Observatory();
  c.Draw(Figure('C', 1, 1).Scaled(384, 720), 400, 60);
  return c;
}

// The table is a function-local static, which C++ initialises once even when several threads
// arrive together; afterwards it is only read. Cape and Beam are overloaded, so the cast picks the
// version without parameters. A new picture needs an entry here to be listed and drawn.
const std::map<std::string, std::function<Canvas()>>& Painters() {
  using Paint = Canvas (*)();
  static const std::map<std::string, std::function<Canvas()>> painters{
      {"H010000", Harbour},       {"H011000", Dusk},          {"H010100", Ferry},
      {"H020000", Cafe},          {"H021000", Rain},          {"H030000", static_cast<Paint>(Cape)},
      {"H031000", Night},         {"H030100", static_cast<Paint>(Beam)},          {"H040000", Observatory},
      {"H050000", Festival},      {"H051000", Fireworks},     {"H060000", InnRoom},
      {"H070000", LampRoom},      {"E010000", CafeCounter},   {"E011000", ShioriWink},
      {"E020000", RizeWindow},    {"E021000", RizeSmile},     {"E03000000", StarTide},
      {"E03100000", StonePath},   {"E03000001", ShootingStars}, {"E040000", ShioriSunrise},
      {"E050000", LighthouseLit}, {"E060000", MasagoTelescope},
  };
  return painters;
}

// A base has only zeros after the three characters of its series: H010000 is one, while H011000
// and E03000001 are overlays.
bool IsBase(const std::string& name) { return name.find_first_not_of('0', 3) == std::string::npos; }

}  // namespace

std::vector<ScenePicture> ScenePictures() {
  std::vector<ScenePicture> out;
  // The map is sorted by name, so a base, being all zeros, comes before the overlays of its own
  // series.
  for (const auto& [name, paint] : Painters()) out.push_back({name, !IsBase(name)});
  return out;
}

// Thumbnails, cards and menus draw the same scenes again; each is painted once.
Canvas DrawScenePicture(const std::string& name) {
  static std::mutex lock;
  static std::map<std::string, std::shared_ptr<const Canvas>> painted;
  {
    // The lock covers the lookup and the copy of the stored canvas, and is released before any
    // painting, so threads can paint different scenes at the same time.
    std::lock_guard guard(lock);
    if (auto it = painted.find(name); it != painted.end()) return *it->second;
  }
  auto it = Painters().find(name);
  if (it == Painters().end()) throw std::runtime_error("no scene picture " + name);
  auto picture = std::make_shared<const Canvas>(it->second());
  std::lock_guard guard(lock);
  // If another thread has stored the same name in the meantime, emplace keeps that entry. Both
  // canvases are equal because painting is deterministic.
  painted.emplace(name, picture);
  return *picture;
}

// Passes one position to both the tower and the beam so that they stay aligned. It calls the
// painters directly, since the cache knows only named pictures.
Canvas NightCape(double lighthouseX) {
  Canvas c = Cape(lighthouseX);
  c.Draw(Night(), 0, 0);
  c.Draw(Beam(lighthouseX), 0, 0);
  return c;
}

// The first name is the base and the others are laid over it in the order given, each at 0, 0
// because overlays have the full picture size. Throws if the name yields no pictures or one of
// them is not in the table.
Canvas ComposeScene(const std::string& grpName) {
  std::vector<std::string> pictures = GrpPictureNames(grpName);
  if (pictures.empty()) throw std::runtime_error("not a GRP picture name: " + grpName);
  Canvas c = DrawScenePicture(pictures.front());
  for (std::size_t k = 1; k < pictures.size(); ++k) c.Draw(DrawScenePicture(pictures[k]), 0, 0);
  return c;
}

}  // namespace gamegen

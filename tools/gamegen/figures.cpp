/*
 * Draws three characters from flat shapes, as a body layer for each outfit and a face layer for
 * each expression. Both layers have the same size and coordinates, so a face fits its body when
 * drawn at (0, 0), as Figure does. The painting order matters throughout, because later shapes
 * cover earlier ones: back hair, torso, head, front hair, then the face. FigureJobs lists the
 * layers as separate pictures, and FacePortrait shrinks a composed figure to an icon.
 */
#include "figures.h"

namespace gamegen {

namespace {

constexpr Rgba kSkin{250, 226, 208, 255};
constexpr Rgba kSkinShade{232, 196, 178, 255};
constexpr Rgba kLine{70, 45, 40, 255};

// Index 0 of outfit and trim belongs to outfit 1 and index 1 to outfit 2.
struct Look {
  Rgba hair, hairShade, eyes;
  Rgba outfit[2], trim[2];
};

Look LookOf(char letter) {
  // Letters other than A and B fall to the third look, here and in the hair functions, but
  // FigureFace adds glasses only for an exact 'C'.
  switch (letter) {
    case 'A':  // Shiori: brown bob, café blouse and apron, or a blue yukata
      return {{122, 74, 42, 255}, {92, 52, 30, 255}, {160, 96, 44, 255},
              {{244, 244, 238, 255}, {52, 82, 160, 255}}, {{72, 132, 92, 255}, {236, 186, 70, 255}}};
    case 'B':  // Rize: long silver hair, navy coat, or a white dress
      return {{222, 228, 240, 255}, {170, 180, 205, 255}, {84, 160, 226, 255},
              {{42, 52, 96, 255}, {242, 242, 250, 255}}, {{226, 196, 96, 255}, {80, 140, 210, 255}}};
    default:  // Masago: black hair in a bun, white coat, or a dark coat and scarf
      return {{36, 34, 44, 255}, {20, 18, 26, 255}, {92, 70, 52, 255},
              {{236, 236, 236, 255}, {74, 62, 74, 255}}, {{62, 64, 86, 255}, {176, 62, 60, 255}}};
  }
}

// Hair, head and face are placed relative to these. Torso uses fixed coordinates mirrored about x
// = 160, so moving the head sideways means changing those numbers too.
constexpr double kHeadX = 160, kHeadY = 176, kHeadRx = 58, kHeadRy = 68;

void BackHair(Canvas& c, char letter, const Look& look) {
  switch (letter) {
    case 'A':
      // Wider than the head by 76 - 58 = 18 pixels a side, which is the rim that stays visible
      // once Head has painted over the middle.
      c.FillEllipse(kHeadX, kHeadY - 6, 76, 84, look.hairShade);
      c.FillRoundRect(kHeadX - 76, kHeadY, 152, 88, 30, look.hairShade);
      break;
    case 'B':
      c.FillEllipse(kHeadX, kHeadY - 6, 76, 84, look.hairShade);
      // The hair reaches down to y = 500, but Torso comes later and hides what lies behind the
      // body.
      c.FillPolygon({{kHeadX - 76, kHeadY - 10}, {kHeadX + 76, kHeadY - 10}, {kHeadX + 100, 470}, {kHeadX + 40, 500},
                     {kHeadX - 40, 500}, {kHeadX - 100, 470}},
                    look.hairShade);
      break;
    default:
      c.FillEllipse(kHeadX, kHeadY - 8, 72, 80, look.hairShade);
      // The bun spans y = 54 to 114, so it rises above the back hair, whose top is at 88.
      c.FillEllipse(kHeadX, kHeadY - 92, 34, 30, look.hair);
      break;
  }
}

void FrontHair(Canvas& c, char letter, const Look& look) {
  // A cap shared by all three, from y = 92 to 180; it covers the top of the head, which begins at
  // 108.
  c.FillEllipse(kHeadX, kHeadY - 40, 66, 44, look.hair);
  switch (letter) {
    case 'A':  // straight bangs and short side locks
      c.FillPolygon({{kHeadX - 66, kHeadY - 40}, {kHeadX + 66, kHeadY - 40}, {kHeadX + 62, kHeadY - 6}, {kHeadX + 30, kHeadY - 18},
                     {kHeadX + 6, kHeadY - 10}, {kHeadX - 22, kHeadY - 20}, {kHeadX - 62, kHeadY - 4}},
                    look.hair);
      // The side locks mirror each other about the head's centre: x = 90 to 112 and 208 to 230.
      c.FillRoundRect(kHeadX - 70, kHeadY - 30, 22, 100, 10, look.hair);
      c.FillRoundRect(kHeadX + 48, kHeadY - 30, 22, 100, 10, look.hair);
      break;
    case 'B':  // parted bangs and long side locks
      c.FillPolygon({{kHeadX - 66, kHeadY - 40}, {kHeadX - 4, kHeadY - 60}, {kHeadX - 20, kHeadY - 14}, {kHeadX - 64, kHeadY + 10}},
                    look.hair);
      c.FillPolygon({{kHeadX + 66, kHeadY - 40}, {kHeadX + 4, kHeadY - 60}, {kHeadX + 26, kHeadY - 16}, {kHeadX + 64, kHeadY + 10}},
                    look.hair);
      c.FillPolygon({{kHeadX - 72, kHeadY - 30}, {kHeadX - 50, kHeadY - 30}, {kHeadX - 46, kHeadY + 150}, {kHeadX - 70, kHeadY + 130}},
                    look.hair);
      c.FillPolygon({{kHeadX + 72, kHeadY - 30}, {kHeadX + 50, kHeadY - 30}, {kHeadX + 46, kHeadY + 150}, {kHeadX + 70, kHeadY + 130}},
                    look.hair);
      break;
    default:  // swept to one side
      c.FillPolygon({{kHeadX - 64, kHeadY - 44}, {kHeadX + 64, kHeadY - 50}, {kHeadX + 60, kHeadY - 8}, {kHeadX - 10, kHeadY - 34},
                     {kHeadX - 60, kHeadY - 2}},
                    look.hair);
      break;
  }
}

void Torso(Canvas& c, char letter, int outfit, const Look& look) {
  // outfit must be 1 or 2, since it indexes two-entry arrays.
  Rgba cloth = look.outfit[outfit - 1], trim = look.trim[outfit - 1];
  // Mixing in 18% black turns a channel of 244 into 200.
  Rgba clothShade = Mix(cloth, {0, 0, 0, 255}, 0.18);
  // The neck starts at y = 220, and Head later covers it down to the chin at 244.
  c.FillRoundRect(kHeadX - 16, kHeadY + 44, 32, 60, 8, kSkinShade);
  std::vector<Point> body{{52, 600}, {62, 340}, {100, 282}, {220, 282}, {258, 340}, {268, 600}};
  c.FillPolygon(body, cloth);
  c.FillPolygon({{52, 600}, {62, 340}, {100, 282}, {112, 300}, {92, 600}}, clothShade);
  c.FillPolygon({{268, 600}, {258, 340}, {220, 282}, {208, 300}, {228, 600}}, clothShade);
  // The order of the branches counts: the plain 'B' case means outfit 2 only because outfit 1 is
  // caught before it, and the last two branches are left to the third character.
  if (letter == 'A' && outfit == 1) {  // blouse collar and apron with a pocket
    c.FillPolygon({{128, 282}, {160, 318}, {192, 282}}, kSkin);
    c.FillRoundRect(98, 360, 124, 240, 18, trim);
    c.FillRoundRect(130, 430, 60, 40, 8, Mix(trim, {255, 255, 255, 255}, 0.25));
    c.Line({106, 362}, {124, 290}, 6, trim);
    c.Line({214, 362}, {196, 290}, 6, trim);
  } else if (outfit == 2 && letter == 'A') {  // yukata: crossed collar, obi, flowers
    c.FillPolygon({{118, 282}, {160, 380}, {202, 282}, {186, 282}, {160, 350}, {134, 282}}, {240, 240, 240, 255});
    c.FillRect(62, 430, 196, 46, trim);
    // Seven dots, 27 pixels apart, alternate between y = 520 and 554; alpha 200 lets the cloth
    // show through.
    for (int i = 0; i < 7; ++i) c.FillEllipse(80 + i * 27, 520 + (i % 2) * 34, 7, 7, {255, 255, 255, 200});
  } else if (letter == 'B' && outfit == 1) {  // navy coat, sailor collar, gold buttons
    c.FillPolygon({{100, 282}, {160, 360}, {220, 282}, {236, 330}, {160, 392}, {84, 330}}, {232, 232, 242, 255});
    c.Line({94, 326}, {160, 380}, 3, look.outfit[0]);
    c.Line({226, 326}, {160, 380}, 3, look.outfit[0]);
    for (int i = 0; i < 4; ++i) c.FillEllipse(160, 420 + i * 44, 7, 7, trim);
  } else if (letter == 'B') {  // white dress with a blue ribbon
    c.FillEllipse(160, 300, 40, 16, kSkin);
    c.FillPolygon({{140, 322}, {160, 336}, {180, 322}, {186, 352}, {160, 340}, {134, 352}}, trim);
  } else if (outfit == 1) {  // white coat over a dark shirt
    // The coat is the cloth already painted; the shirt is a strip in the trim colour laid over its
    // middle.
    c.FillPolygon({{124, 282}, {196, 282}, {184, 600}, {136, 600}}, trim);
    c.Line({124, 282}, {150, 420}, 5, clothShade);
    c.Line({196, 282}, {170, 420}, 5, clothShade);
    c.FillRoundRect(196, 420, 40, 30, 5, clothShade);
  } else {  // dark coat and a red scarf
    c.FillRoundRect(104, 272, 112, 40, 18, trim);
    c.FillRoundRect(176, 300, 30, 120, 10, Mix(trim, {0, 0, 0, 255}, 0.15));
  }
}

void Head(Canvas& c) {
  // Painted before the face, which hides their inner part and leaves about 8 pixels showing on
  // each side.
  c.FillEllipse(kHeadX - 56, kHeadY + 8, 10, 16, kSkinShade);  // ears
  c.FillEllipse(kHeadX + 56, kHeadY + 8, 10, 16, kSkinShade);
  c.FillEllipse(kHeadX, kHeadY, kHeadRx, kHeadRy, kSkin);
  c.FillPolygon({{kHeadX - 52, kHeadY + 20}, {kHeadX + 52, kHeadY + 20}, {kHeadX + 12, kHeadY + 66}, {kHeadX - 12, kHeadY + 66}}, kSkin);
}

void Eye(Canvas& c, double x, double y, Rgba iris, int expression, bool right) {
  if (expression == 2) {  // closed in a smile: an arch
    for (int i = 0; i < 18; ++i) {
      double t0 = i / 18.0, t1 = (i + 1) / 18.0;
      // A parabola across 28 pixels: both ends lie at y + 2 and the middle at y - 8. Eighteen
      // short chords make it look smooth.
      auto at = [&](double t) { return Point{x - 14 + 28 * t, y + 2 - 10 * (1 - (2 * t - 1) * (2 * t - 1))}; };
      c.Line(at(t0), at(t1), 3.5, kLine);
    }
    return;
  }
  double ry = expression == 4 ? 17 : 14, rx = expression == 4 ? 12 : 11;
  // From here on each ellipse covers part of the one before: outline, white, iris, pupil and
  // highlight. The outline is just a dark ellipse one pixel larger.
  c.FillEllipse(x, y, rx + 1, ry + 1, kLine);
  c.FillEllipse(x, y, rx, ry, {255, 255, 255, 255});
  c.FillEllipse(x, y + 2, rx * 0.78, ry * 0.8, iris);
  c.FillEllipse(x, y + 3, rx * 0.36, ry * 0.4, Mix(iris, {0, 0, 0, 255}, 0.6));
  c.FillEllipse(x - 4, y - 4, 3.5, 3.5, {255, 255, 255, 255});
  // Seen from the nose, both lids drop two pixels outwards; the different end heights for the
  // right eye make the pair mirror each other.
  c.Line({x - rx - 3, y - ry + 2}, {x + rx + 3, y - ry + (right ? 4 : 0)}, 4, kLine);  // upper lid
}

void Brows(Canvas& c, int expression, Rgba hair) {
  Rgba brow = Mix(hair, {0, 0, 0, 255}, 0.3);
  // y grows downwards, so a negative lift raises the brows.
  double lift = expression == 4 ? -8 : 0;
  if (expression == 3) {  // troubled: inner ends raised
    // The inner ends sit 8 pixels above the outer ones, against 2 in the other expressions.
    c.Line({kHeadX - 36, kHeadY - 22}, {kHeadX - 12, kHeadY - 30}, 4, brow);
    c.Line({kHeadX + 36, kHeadY - 22}, {kHeadX + 12, kHeadY - 30}, 4, brow);
  } else {
    c.Line({kHeadX - 36, kHeadY - 26 + lift}, {kHeadX - 12, kHeadY - 28 + lift}, 4, brow);
    c.Line({kHeadX + 36, kHeadY - 26 + lift}, {kHeadX + 12, kHeadY - 28 + lift}, 4, brow);
  }
}

void Mouth(Canvas& c, int expression) {
  double y = kHeadY + 40;
  switch (expression) {
    case 2:  // open smile
      c.FillPolygon({{kHeadX - 14, y - 3}, {kHeadX + 14, y - 3}, {kHeadX + 8, y + 8}, {kHeadX - 8, y + 8}}, {196, 84, 90, 255});
      c.Line({kHeadX - 15, y - 3}, {kHeadX + 15, y - 3}, 2.5, kLine);
      break;
    case 3:  // a small frown
      // The middle lies above the ends for a frown; the default mouth puts it 2 pixels below them,
      // a faint smile.
      c.Line({kHeadX - 9, y + 3}, {kHeadX, y}, 2.5, kLine);
      c.Line({kHeadX, y}, {kHeadX + 9, y + 3}, 2.5, kLine);
      break;
    case 4:  // a round "oh"
      c.FillEllipse(kHeadX, y + 2, 6, 8, {170, 70, 80, 255});
      break;
    default:
      c.Line({kHeadX - 9, y}, {kHeadX, y + 2}, 2.5, kLine);
      c.Line({kHeadX, y + 2}, {kHeadX + 9, y}, 2.5, kLine);
      break;
  }
}

}  // namespace

Canvas FigureBody(char letter, int outfit) {
  Look look = LookOf(letter);
  // Starts fully transparent, so whatever lies behind the figure shows around it.
  Canvas c(kFigureWidth, kFigureHeight);
  BackHair(c, letter, look);
  Torso(c, letter, outfit, look);
  Head(c);
  FrontHair(c, letter, look);
  return c;
}

// Expressions 2, 3 and 4 have drawings of their own; another value gives the neutral face.
Canvas FigureFace(char letter, int expression) {
  Look look = LookOf(letter);
  Canvas c(kFigureWidth, kFigureHeight);
  Eye(c, kHeadX - 24, kHeadY + 2, look.eyes, expression, false);
  Eye(c, kHeadX + 24, kHeadY + 2, look.eyes, expression, true);
  Brows(c, expression, look.hair);
  Mouth(c, expression);
  if (expression == 2 || expression == 4) {  // blush
    c.FillEllipse(kHeadX - 38, kHeadY + 26, 11, 5, {240, 120, 130, 110});
    c.FillEllipse(kHeadX + 38, kHeadY + 26, 11, 5, {240, 120, 130, 110});
  }
  if (letter == 'C') {  // glasses
    for (double dx : {-24.0, 24.0}) c.StrokeRoundRect(kHeadX + dx - 19, kHeadY - 12, 38, 30, 9, 3, {50, 50, 60, 255});
    // Bridges the gap between the frames, which span x = 117 to 155 and 165 to 203.
    c.Line({kHeadX - 5, kHeadY}, {kHeadX + 5, kHeadY}, 3, {50, 50, 60, 255});
  }
  return c;
}

Canvas Figure(char letter, int outfit, int expression) {
  Canvas c = FigureBody(letter, outfit);
  c.Draw(FigureFace(letter, expression), 0, 0);
  return c;
}

std::vector<PictureJob> FigureJobs() {
  std::vector<PictureJob> jobs;
  for (char letter : {'A', 'B', 'C'}) {
    // Bodies carry the outfit in the fifth character and faces the expression in the seventh:
    // A000100 is a body, A000001 a face. The jobs capture letter and number by value, because they
    // outlive these loops.
    for (int outfit = 1; outfit <= 2; ++outfit)
      jobs.push_back({std::string(1, letter) + "000" + std::to_string(outfit) + "00", [=] { return FigureBody(letter, outfit); }});
    for (int expression = 1; expression <= 4; ++expression)
      jobs.push_back({std::string(1, letter) + "00000" + std::to_string(expression), [=] { return FigureFace(letter, expression); }});
  }
  return jobs;
}

Canvas FacePortrait(char letter) {
  Canvas figure = Figure(letter, 1, 2);
  Canvas portrait(48, 48, {0, 0, 0, 0});
  portrait.FillRoundRect(0, 0, 48, 48, 8, {250, 246, 236, 255});
  // The crop is a square centred on x = 160, from y = 70 to 258, so it holds the whole face and
  // shrinks evenly to 48 x 48. The frame comes last so that hair and shoulders do not cover it.
  portrait.Draw(figure.Cropped(66, 70, 188, 188).Scaled(48, 48), 0, 0);
  portrait.StrokeRoundRect(0, 0, 48, 48, 8, 2, {120, 110, 150, 255});
  return portrait;
}

}  // namespace gamegen

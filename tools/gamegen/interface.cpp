/*
 * Draws the game's screens from shapes, text and composed scenes, and hands them out as named
 * jobs; a picture is drawn when its job's function runs, not when the list is built. Sheets with
 * buttons hold the finished 800 × 600 screen in their top rows and the states of the buttons as
 * separate cells. Those cells are cut from the finished background, so a background has to be
 * complete before a piece of it is taken. Positions come from GameLayout where the configuration
 * sets them and are written out here otherwise. The jobs keep the address of the TextPainter,
 * which must outlive them.
 */
#include "interface.h"

#include <algorithm>
#include <cstdio>

#include "figures.h"
#include "scenery.h"

namespace gamegen {

namespace {

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kInk{30, 34, 60, 255};
constexpr Rgba kGold{236, 196, 98, 255};
constexpr Rgba kNight{12, 18, 52, 255};

TextStyle Style(int size, Rgba colour = kWhite, Face face = Face::Gothic, int outline = 0, Rgba outlineColour = kInk) {
  TextStyle s;
  s.size = size;
  s.colour = colour;
  s.face = face;
  s.outline = outline;
  s.outlineColour = outlineColour;
  return s;
}

// A button plate with its caption centred, drawn over the piece of background it sits on so
// that the button is opaque and still looks laid over the screen.
Canvas ButtonOver(const Canvas& background, int x, int y, int w, int h, const std::string& caption, bool hover,
                  const TextPainter& text) {
  // x and y are the button's place on the screen, not in the sheet; the caller pastes the result
  // into its cell. The cropped pixels stay visible in the corners and the 2-pixel margin, and
  // shine through the plate, whose alpha is 190 or 235. At any other screen position the button
  // would show the wrong piece of background.
  Canvas c = background.Cropped(x, y, w, h);
  // The radius is half the plate's height, which makes the ends semicircles: h 40 gives a plate 36
  // high with radius 18.
  c.FillRoundRect(2, 2, w - 4, h - 4, h / 2.0 - 2, hover ? Rgba{236, 196, 98, 235} : Rgba{16, 24, 64, 190});
  c.StrokeRoundRect(2, 2, w - 4, h - 4, h / 2.0 - 2, 2, hover ? kWhite : Rgba{200, 210, 240, 170});
  // The caption is 22 pixels high at most and otherwise leaves 14 pixels of the button free: h 40
  // gives 22 at y 8, h 30 gives 16 at y 6. A button has to be more than 14 high for the size to be
  // positive.
  int size = std::min(22, h - 14);
  text.DrawCentred(c, w / 2, (h - size) / 2 - 1, caption, Style(size, hover ? kInk : kWhite));
  return c;
}

// The veil's alpha runs from 40 at the top to 140 at the bottom, so the lower part of the scene is
// darkened more than the sky.
Canvas NightSeaWithLighthouse() {
  Canvas c = NightCape(180);
  Canvas veil(800, 600);
  veil.VerticalGradient(0, 0, 800, 600, {0, 0, 20, 40}, {0, 0, 30, 140});
  c.Draw(veil, 0, 0);
  return c;
}

// ---- SYSTEM ------------------------------------------------------------------------------

Canvas DrawSystem(const TextPainter& text) {
  // The height of 808 is set by the lowest item, the scroll bar, which starts at 240 and is 568
  // high.
  Canvas c(800, 808);
  // Message window background, (0, 40)-(800, 240): white throughout, since the window ANDs
  // the colour of the settings into it; its shading is in the transparency alone.
  Canvas panel(800, 200);
  // The panel gets a canvas of its own so that the loop below can change the alpha of whole rows
  // without touching the rest of the sheet.
  panel.FillRoundRect(4, 4, 792, 192, 16, {255, 255, 255, 255});
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 800; ++x) {
      Rgba p = panel.At(x, y);
      // The factor falls from 1 in row 0 to 0.78 in row 199, so an alpha of 255 ends at 198 after
      // the fraction is cut off. Pixels outside the rounded corners with alpha 0 stay at 0, and
      // the colour is left alone.
      p.a = static_cast<std::uint8_t>(p.a * (1.0 - 0.22 * y / 199));
      panel.Set(x, y, p);
    }
  // The border and the rule are drawn after the fade and therefore keep their full opacity down to
  // the last row.
  panel.StrokeRoundRect(4, 4, 792, 192, 16, 3, kWhite);
  panel.Line({24, 40}, {320, 40}, 2, kWhite);
  c.Copy(panel, 0, 0, 800, 200, 0, 40);
  // Choice frame, yes/no box and banner plate, (72, 240)-(656, 364): one pill per 42-pixel row.
  for (int row = 0; row < 3; ++row) {
    // The rows begin at 240, 282 and 324. Each pill covers y + 1 to y + 39, which leaves 4 pixels
    // between neighbours and ends the last one at 363, inside the area that closes at 364.
    double y = 240 + 42 * row;
    c.FillRoundRect(74, y + 1, 580, 38, 18, {24, 30, 70, 255});
    // The highlight is a plain rectangle. It is inset 22 pixels from both ends of the pill, more
    // than the corner radius of 18, so its square corners stay inside the rounded shape.
    c.VerticalGradient(96, static_cast<int>(y) + 3, 536, 16, {255, 255, 255, 60}, {255, 255, 255, 0});
    c.StrokeRoundRect(74, y + 1, 580, 38, 18, 2, {210, 220, 255, 255});
  }
  // Backlog scroll bar (0, 240)-(32, 808) with its up and down areas, and the box (32, 240)-(56, 272).
  c.FillRoundRect(6, 240, 20, 568, 10, {40, 44, 80, 200});
  // Each arrow is as wide as the bar, x 6 to 26, and its tip lies 4 pixels from the bar's end, at
  // 244 and 804.
  c.FillPolygon({{16, 244}, {26, 258}, {6, 258}}, kWhite);
  c.FillPolygon({{16, 804}, {26, 790}, {6, 790}}, kWhite);
  c.FillRoundRect(32, 240, 24, 32, 8, {220, 224, 255, 255});
  c.StrokeRoundRect(32, 240, 24, 32, 8, 2, {90, 100, 160, 255});
  // The five buttons of the message window, (752, 288)-(800, 408), 48 × 24 each.
  const char* captions[5] = {"ログ", "スキップ", "オート", "Qセーブ", "Qロード"};
  for (int i = 0; i < 5; ++i) {
    // The plates start at 288, 312, 336, 360 and 384, and the last cell ends at 408, where the
    // cursor's cell begins. Changing the height of a row would shift the buttons into that cell.
    int y = 288 + 24 * i;
    c.FillRoundRect(753, y + 2, 46, 20, 9, {20, 26, 70, 255});
    c.StrokeRoundRect(753, y + 2, 46, 20, 9, 1.5, kWhite);
    TextStyle s = Style(10);
    text.DrawCentred(c, 776, y + 6, captions[i], s);
  }
  // The page-wait cursor, (752, 408)-(776, 432).
  c.Glow(764, 420, 12, {255, 240, 180, 200});
  // A four-pointed star around (764, 420): the points reach 10 pixels out and the notches between
  // them lie 3 pixels out on both axes, which leaves 2 pixels free on each side of the 24-pixel
  // cell.
  c.FillPolygon({{764, 410}, {767, 417}, {774, 420}, {767, 423}, {764, 430}, {761, 423}, {754, 420}, {761, 417}}, kWhite);
  return c;
}

// ---- Title, configuration and extra menus ------------------------------------------------

Canvas TitleBackground(const TextPainter& text) {
  Canvas c = NightSeaWithLighthouse();
  text.Draw(c, 340, 50, "ヴェルマリス", Style(72, kWhite, Face::Mincho, 3, {20, 30, 90, 255}));
  text.Draw(c, 420, 140, "～星潮の灯台～", Style(30, {220, 230, 255, 255}, Face::Mincho, 2, {20, 30, 90, 255}));
  // The plate runs from x 660 to 756, so its caption is centred on 708.
  c.FillRoundRect(660, 196, 96, 30, 8, {200, 60, 70, 230});
  text.DrawCentred(c, 708, 200, "体験版", Style(20));
  text.Draw(c, 20, 572, "(C) 灯魚工房  tavoka sample game", Style(14, {200, 210, 240, 255}));
  return c;
}

// The height follows from the last hover button: 896 + 48 * 5 + 40 = 1176. The normal rows end at
// 888, 8 pixels above the hover rows.
Canvas DrawTitle(const GameLayout& layout, const TextPainter& text) {
  Canvas background = TitleBackground(text);
  Canvas c(800, 1176, {0, 0, 0, 255});
  c.Copy(background, 0, 0, 800, 600, 0, 0);
  // Three columns of 248 × 40 buttons, normal from y 608 and hover from y 896, 48 apart; each
  // row r is drawn over the background where the menus place it (menu position + 48 r).
  const char* columns[3][6] = {{"マニュアル", "はじめから", "つづきから", "コンフィグ", "おまけ", "おわる"},
                               {"システム設定", "サウンド設定", "名前変更", "", "", "もどる"},
                               {"CGアルバム", "シーン回想", "", "", "", "もどる"}};
  for (int col = 0; col < 3; ++col) {
    for (int row = 0; row < 6; ++row) {
      // An empty caption leaves its cell black but keeps its row number. That is how the last
      // caption of all three columns stays in row 5 and therefore at the same place on the screen.
      if (!*columns[col][row]) continue;
      // The column plays no part here, because the three menus share one screen position; it only
      // selects the cell. Column 1, row 5 is drawn over the background at titleMenuY + 240 and
      // stored at (256, 848) for normal and (256, 1136) for hover.
      int bx = layout.titleMenuX, by = layout.titleMenuY + 48 * row;
      c.Copy(ButtonOver(background, bx, by, 248, 40, columns[col][row], false, text), 0, 0, 248, 40, 256 * col, 608 + 48 * row);
      c.Copy(ButtonOver(background, bx, by, 248, 40, columns[col][row], true, text), 0, 0, 248, 40, 256 * col, 896 + 48 * row);
    }
  }
  return c;
}

// ---- Manual ------------------------------------------------------------------------------

Canvas DrawManualPage(int page, const TextPainter& text) {
  // page counts from 1 and must not exceed 4, since it indexes both tables as page - 1 without a
  // check. The tables are static and only read after their initialisation, which C++ guards, so
  // pages may be drawn on several threads at once.
  static const char* titles[4] = {"遊びかた", "メッセージウィンドウ", "セーブとロード", "設定とおまけ"};
  static const std::vector<std::vector<const char*>> lines = {
      {"左クリック・Enter：文章を進める", "右クリック・Esc：ウィンドウを消す", "Shift を押している間：既読の文章をとばす",
       "選択肢は左クリックで選びます", "F12：ゲームを終わる"},
      {"ウィンドウ右側の五つのボタン", "ログ：これまでの文章を読み返す", "スキップ：次の選択肢まで進める",
       "オート：ボイスに合わせて自動で進める", "Qセーブ・Qロード：すばやく保存と再開"},
      {"メニューの「セーブする」で99か所に保存できます", "コメントをつけておくと便利です", "Qセーブは91番から99番に順に残ります",
       "タイトルの「つづきから」で再開します"},
      {"コンフィグ：文字の色・フォント・音量・名前", "CGアルバム：見たイベント絵を眺める", "シーン回想：見た場面をもう一度",
       "エンディングを見るたびに回想が増えます"},
  };
  Canvas c(800, 600, {0, 0, 0, 255});
  c.VerticalGradient(0, 0, 800, 600, {236, 230, 214, 255}, {206, 196, 170, 255});
  c.FillRoundRect(30, 30, 740, 480, 18, {255, 252, 244, 255});
  c.StrokeRoundRect(30, 30, 740, 480, 18, 3, {150, 120, 80, 255});
  text.Draw(c, 60, 52, titles[page - 1], Style(34, {90, 60, 30, 255}, Face::Mincho));
  c.Line({60, 100}, {740, 100}, 2, {180, 150, 110, 255});
  // Lines are 60 pixels apart. The panel ends at y 510, so six lines fit, the sixth at y 430; a
  // seventh would start at 490 and, at 24 pixels, run over the edge.
  int y = 130;
  for (const char* line : lines[page - 1]) {
    c.FillEllipse(72, y + 13, 5, 5, {200, 120, 70, 255});
    text.Draw(c, 90, y, line, Style(24, {50, 40, 30, 255}));
    y += 60;
  }
  // The total is fixed text and has to change together with the tables above and the page loop in
  // InterfacePictureJobs.
  text.Draw(c, 60, 544, std::to_string(page) + " / 4", Style(22, {110, 90, 60, 255}));
  return c;
}

// Cells of 50 × 50 at steps of 56, normal on the left and hover on the right: 56 + 50 = 106 wide
// and 112 + 50 = 162 high.
Canvas DrawManualParts() {
  Canvas c(106, 162);
  auto round = [&](int x, int y, bool hover) {
    // The smaller disc covers the larger one except for a ring 4 pixels wide. The discs have to be
    // drawn before the symbol, which they would otherwise hide.
    c.FillEllipse(x + 25, y + 25, 23, 23, hover ? kGold : Rgba{90, 70, 50, 255});
    c.FillEllipse(x + 25, y + 25, 19, 19, hover ? Rgba{255, 236, 180, 255} : Rgba{250, 244, 230, 255});
  };
  for (int hover = 0; hover < 2; ++hover) {
    int x = 56 * hover;
    round(x, 0, hover);  // next: an arrow to the right
    c.FillPolygon({{x + 18.0, 13}, {x + 36.0, 25}, {x + 18.0, 37}}, {90, 60, 30, 255});
    round(x, 56, hover);  // previous: to the left
    c.FillPolygon({{x + 32.0, 69}, {x + 14.0, 81}, {x + 32.0, 93}}, {90, 60, 30, 255});
    round(x, 112, hover);  // close: a cross
    c.Line({x + 16.0, 128}, {x + 34.0, 146}, 5, {160, 50, 40, 255});
    c.Line({x + 34.0, 128}, {x + 16.0, 146}, 5, {160, 50, 40, 255});
  }
  return c;
}

// ---- Album and replay --------------------------------------------------------------------

Canvas GalleryBackground(const Gallery& g, int page, Rgba tint) {
  // page counts from 0 here, unlike the manual's pages. Only the frames are drawn, 8 pixels larger
  // than a thumbnail on every side; the thumbnails themselves are in the sheet of
  // DrawThumbnailSheet.
  Canvas c(800, 600, {0, 0, 0, 255});
  c.VerticalGradient(0, 0, 800, 600, tint, kNight);
  for (int k = 0; k < 14; ++k) c.Glow(60 + k * 57, 40 + (k * 37) % 80, 30, {255, 255, 255, 40});
  for (const GalleryEntry& e : g.pages[page]) {
    c.FillRoundRect(e.x - 8, e.y - 8, g.width + 16, g.height + 16, 8, {255, 255, 255, 40});
    c.StrokeRoundRect(e.x - 8, e.y - 8, g.width + 16, g.height + 16, 8, 2, {255, 255, 255, 120});
  }
  return c;
}

Canvas DrawGalleryPage(const Gallery& g, int page, const char* title, Rgba tint, const TextPainter& text) {
  Canvas background = GalleryBackground(g, page, tint);
  text.Draw(background, 40, 30, title, Style(36, kWhite, Face::Mincho, 2));
  text.Draw(background, 690, 40, std::to_string(page + 1) + " / " + std::to_string(g.pages.size()), Style(22));
  // The sheet grows downwards until the lowest button cell fits and is never shorter than the
  // screen. A button 40 high with hoverY 656 makes it 696. The width stays 800, so the cells' x
  // positions have to fit into that.
  int bottom = 600;
  for (const GalleryButton* b : {&g.exit, &g.prev, &g.next})
    bottom = std::max({bottom, b->normalY + b->h, b->hoverY + b->h});
  Canvas c(800, bottom, {0, 0, 0, 255});
  // The screen is copied before the buttons, so that a cell which the configuration places within
  // the top 600 rows isn't painted over.
  c.Copy(background, 0, 0, 800, 600, 0, 0);
  const std::pair<const GalleryButton*, const char*> buttons[3] = {{&g.exit, "もどる"}, {&g.prev, "まえへ"}, {&g.next, "つぎへ"}};
  for (const auto& [b, caption] : buttons) {
    c.Copy(ButtonOver(background, b->x, b->y, b->w, b->h, caption, false, text), 0, 0, b->w, b->h, b->normalX, b->normalY);
    c.Copy(ButtonOver(background, b->x, b->y, b->w, b->h, caption, true, text), 0, 0, b->w, b->h, b->hoverX, b->hoverY);
  }
  return c;
}

// One row per entry over all pages in document order, normal at x 0 and hover at the step's
// x, and after the last entry the row of a closed entry.
Canvas DrawThumbnailSheet(const Gallery& g, const std::function<std::string(const GalleryEntry&)>& pictureOf,
                          const TextPainter& text) {
  // The pointers refer into g, which has to stay unchanged while they are used. Flattening the
  // pages makes the row number run on across them: after a first page of 12 entries, the second
  // page begins at row 12.
  std::vector<const GalleryEntry*> entries;
  for (const auto& page : g.pages)
    for (const GalleryEntry& e : page) entries.push_back(&e);
  // The extra row is for the closed entry, so even a gallery without entries gives a sheet of one
  // row.
  int rows = static_cast<int>(entries.size()) + 1;
  // A stepX of 0 or less leaves the sheet one thumbnail wide; at 0 the hover picture, copied
  // second, replaces the normal one.
  Canvas c(std::max(g.stepX, 0) + g.width, rows * g.stepY, {0, 0, 0, 255});
  for (int row = 0; row < rows; ++row) {
    Canvas normal(g.width, g.height, {0, 0, 0, 255});
    if (row < static_cast<int>(entries.size())) {
      // The scene is fitted to the thumbnail's size without cropping, so its proportions hold only
      // if width and height are 4 to 3.
      normal = ComposeScene(pictureOf(*entries[row])).Scaled(g.width, g.height);
      normal.StrokeRoundRect(0, 0, g.width, g.height, 4, 2, {255, 255, 255, 200});
    } else {
      normal.VerticalGradient(0, 0, g.width, g.height, {50, 54, 80, 255}, {20, 22, 40, 255});
      text.DrawCentred(normal, g.width / 2, g.height / 2 - 16, "？", Style(32, {150, 160, 200, 255}));
      normal.StrokeRoundRect(0, 0, g.width, g.height, 4, 2, {120, 130, 170, 255});
    }
    Canvas hover = normal;
    // The closed row's hover picture stays an exact copy of the normal one, so a closed entry
    // doesn't react to the pointer.
    if (row < static_cast<int>(entries.size())) {
      hover.FillRect(0, 0, g.width, g.height, {255, 240, 200, 60});
      hover.StrokeRoundRect(0, 0, g.width, g.height, 4, 4, kGold);
    }
    c.Copy(normal, 0, 0, g.width, g.height, 0, row * g.stepY);
    c.Copy(hover, 0, 0, g.width, g.height, g.stepX, row * g.stepY);
  }
  return c;
}

// ---- Backlog faces, BGM mode ---------------------------------------------------------------

Canvas DrawBacklogFaces(const GameLayout& layout) {
  // The cell index is the face number from the configuration, because layout.faces is ordered by
  // it; number 3 is found at x 144.
  Canvas c(48 * static_cast<int>(layout.faces.size()), 48, {20, 22, 36, 255});
  for (std::size_t k = 0; k < layout.faces.size(); ++k) {
    Canvas face(48, 48, {20, 22, 36, 255});
    face.Draw(FacePortrait(layout.faces[k]), 0, 0);
    c.Copy(face, 0, 0, 48, 48, static_cast<int>(48 * k), 0);
  }
  return c;
}

// Hover bar i is stored at y 608 + 64 * i, and the last one ends at 608 + 192 + 60 = 860, the
// sheet's height. The exit button's cell lies to the right of the bars, which are 600 wide.
Canvas DrawBgmMode(const TextPainter& text) {
  Canvas c(800, 860, {0, 0, 0, 255});
  Canvas background(800, 600, {0, 0, 0, 255});
  background.VerticalGradient(0, 0, 800, 600, {40, 30, 80, 255}, kNight);
  text.Draw(background, 40, 30, "サウンドモード", Style(36, kWhite, Face::Mincho, 2));
  const char* tracks[4] = {"01  星の降る港", "02  潮風の町", "03  夜の灯室", "04  灯りをともして"};
  for (int i = 0; i < 4; ++i) {
    background.FillRoundRect(100, 120 + 105 * i, 600, 60, 12, {255, 255, 255, 30});
    text.Draw(background, 130, 134 + 105 * i, tracks[i], Style(28));
  }
  background.FillEllipse(745, 560, 24, 24, {255, 255, 255, 60});
  text.DrawCentred(background, 745, 546, "×", Style(28));
  c.Copy(background, 0, 0, 800, 600, 0, 0);
  for (int i = 0; i < 4; ++i) {
    // Cut from the finished background, the bar already holds the track's caption and needs just
    // the gold frame. Its rectangle has to match the one filled in the loop above.
    Canvas bar = background.Cropped(100, 120 + 105 * i, 600, 60);
    bar.StrokeRoundRect(0, 0, 600, 60, 12, 4, kGold);
    c.Copy(bar, 0, 0, 600, 60, 0, 608 + 64 * i);
  }
  // The circle around (745, 560) with radius 24 has its corner at (721, 536).
  Canvas exit = background.Cropped(721, 536, 48, 48);
  exit.StrokeRoundRect(0, 0, 48, 48, 24, 4, kGold);
  c.Copy(exit, 0, 0, 48, 48, 608, 608);
  return c;
}

// ---- Route select --------------------------------------------------------------------------

struct RouteCard {
  // Becomes part of the picture's file name, as in "select/SEL_AB_1".
  const char* name;   // A, B, ... AB
  const char* place;  // caption
  const char* scene;  // picture shown on the card
  int x, width;
};

// A double card covers exactly the places of two single ones with the gap between them: A and B
// run from 36 to 392, and so does AB with 36 + 356. The table has static storage, which the jobs
// rely on, as they keep references to its elements.
const RouteCard kRouteCards[6] = {
    {"A", "港のカフェ", "H020000", 36, 170},      {"B", "岬の灯台", "H030000", 222, 170},
    {"C", "丘の天文台", "H040000", 408, 170},     {"D", "浜辺の散歩", "H011000", 594, 170},
    {"AB", "港と岬へ", "H010100", 36, 356},       {"CD", "丘と浜辺へ", "E03000000", 408, 356},
};

Canvas RouteBackground(const TextPainter& text) {
  Canvas c = ComposeScene("H011100");
  Canvas veil(800, 600, {10, 14, 40, 170});
  c.Draw(veil, 0, 0);
  text.DrawCentred(c, 400, 60, "今日はどこへ行こう？", Style(36, kWhite, Face::Mincho, 2));
  text.DrawCentred(c, 400, 120, "行き先を選んでください", Style(20, {210, 220, 250, 255}));
  return c;
}

// The card starts as the piece of the route background at (card.x, 197), so its corners blend in
// only if it is shown at that position.
Canvas DrawRouteCard(const RouteCard& card, bool hover, const TextPainter& text) {
  Canvas c = RouteBackground(text).Cropped(card.x, 197, card.width, 300);
  c.FillRoundRect(4, 4, card.width - 8, 292, 14, hover ? Rgba{255, 246, 220, 255} : Rgba{236, 236, 244, 235});
  // The middle of the scene, cut to the card's window of (width - 24) × 180.
  int w = card.width - 24, h = 180, sw = std::min(800, 600 * w / h), sh = std::min(600, 800 * h / w);
  // The crop has the proportions of the window, so scaling doesn't distort the scene. A card 170
  // wide has a window of 146 × 180 and takes 486 × 600 from x 157; one 356 wide has 332 × 180 and
  // takes 800 × 433 from y 83.
  c.Draw(ComposeScene(card.scene).Cropped((800 - sw) / 2, (600 - sh) / 2, sw, sh).Scaled(w, h), 12, 16);
  c.StrokeRoundRect(4, 4, card.width - 8, 292, 14, hover ? 5 : 2, hover ? kGold : Rgba{120, 130, 170, 255});
  text.DrawCentred(c, card.width / 2, 220, card.place, Style(22, kInk));
  if (hover) text.DrawCentred(c, card.width / 2, 256, "ここへ行く", Style(16, {180, 110, 40, 255}));
  return c;
}

Canvas DrawTurnBackground(const TextPainter& text) {
  Canvas c(800, 600, {0, 0, 0, 255});
  c.VerticalGradient(0, 0, 800, 600, {8, 12, 40, 255}, {40, 30, 70, 255});
  // The products taken modulo the area scatter the stars without a random generator, so each run
  // gives the same picture. For k = 9, 873 % 780 = 93 puts the star at x 113.
  for (int k = 0; k < 40; ++k) c.Glow(20 + (k * 97) % 780, 20 + (k * 53) % 560, 6 + k % 5, {255, 255, 230, 120});
  c.FillRect(0, 270, 800, 60, {255, 255, 255, 30});
  c.Line({0, 270}, {800, 270}, 1.5, {255, 255, 255, 120});
  c.Line({0, 330}, {800, 330}, 1.5, {255, 255, 255, 120});
  text.DrawCentred(c, 400, 220, "― 星潮の夜まで ―", Style(24, {220, 226, 255, 255}, Face::Mincho));
  return c;
}

// ---- Logo and ending ---------------------------------------------------------------------

Canvas DrawBrand(const TextPainter& text) {
  Canvas c(800, 600, {0, 0, 0, 255});
  c.Glow(400, 250, 150, {255, 210, 120, 90});
  c.FillPolygon({{340, 250}, {400, 210}, {460, 250}, {400, 290}}, {255, 214, 120, 255});  // a fish-shaped lantern
  // The tail begins at the body's right corner, so the fish looks to the left, where the eye is.
  c.FillPolygon({{460, 250}, {490, 226}, {490, 274}}, {255, 180, 90, 255});
  c.FillEllipse(372, 246, 6, 6, {60, 30, 20, 255});
  text.DrawCentred(c, 400, 330, "灯魚工房", Style(48, kWhite, Face::Mincho));
  text.DrawCentred(c, 400, 396, "TOUGYO WORKS", Style(20, {200, 190, 170, 255}));
  return c;
}

Canvas DrawEndingPage(int page, int pages, const TextPainter& text) {
  Canvas c(800, 600, {0, 0, 0, 255});
  c.VerticalGradient(0, 0, 800, 600, {6, 8, 30, 255}, {30, 24, 60, 255});
  // The page number moves the stars 17 pixels to the right from one page to the next, wrapping at
  // 800, while their heights stay the same.
  for (int k = 0; k < 60; ++k) c.Glow((k * 131 + page * 17) % 800, (k * 71) % 600, 3 + k % 4, {255, 255, 230, 110});
  std::vector<std::pair<const char*, const char*>> credits;
  // Every page after the third falls to the default. With five pages, both 4 and 5 show the
  // thanks, and only 5 adds the closing line.
  switch (page) {
    case 1: credits = {{"", "ヴェルマリス"}, {"", "～星潮の灯台～"}, {"", "体験版"}}; break;
    case 2: credits = {{"シナリオ", "灯魚工房 企画室"}, {"グラフィック", "灯魚工房 作画機"}, {"音楽・効果音", "灯魚工房 合成室"}}; break;
    case 3: credits = {{"音声合成", "eSpeak NG"}, {"フォント", "IPAフォント"}, {"エンジン", "tavoka"}}; break;
    default: credits = {{"", "遊んでくださって"}, {"", "ありがとうございました"}}; break;
  }
  // Each entry takes 100 pixels and the block is centred on y 300: three entries run from 150 to
  // 450, two from 200 to 400. The closing line at 520 stays clear of both.
  int y = 300 - static_cast<int>(credits.size()) * 50;
  for (const auto& [role, name] : credits) {
    // An empty role is skipped, but the name keeps its offset of 28, so the spacing is the same
    // with and without roles.
    if (*role) text.DrawCentred(c, 400, y, role, Style(20, {190, 200, 240, 255}));
    text.DrawCentred(c, 400, y + 28, name, Style(page == 1 ? 44 : 32, kWhite, Face::Mincho));
    y += 100;
  }
  if (page == pages) text.DrawCentred(c, 400, 520, "― おわり ―", Style(24, {220, 226, 255, 255}, Face::Mincho));
  return c;
}

}  // namespace

PictureJob SystemPictureJob(const TextPainter& text) {
  // The lambda holds a reference to the caller's painter, not to the parameter, and is valid as
  // long as that painter exists.
  return {"SYSTEM", [&text] { return DrawSystem(text); }};
}

std::vector<PictureJob> InterfacePictureJobs(const GameLayout& layout, const TextPainter& text) {
  // With the pointer, [=] copies an address instead of the whole painter. The layout, by contrast,
  // is copied into each job that uses it, so the caller's GameLayout may go away before the jobs
  // run.
  const TextPainter* t = &text;
  std::vector<PictureJob> jobs;
  jobs.push_back({"title/title", [=] { return DrawTitle(layout, *t); }});
  for (int page = 1; page <= 4; ++page)
    jobs.push_back({"title/rm_base" + std::to_string(page), [=] { return DrawManualPage(page, *t); }});
  jobs.push_back({"title/rm_parts", [] { return DrawManualParts(); }});
  // The index starts at 0 for DrawGalleryPage, while the file names start at 1: page 0 becomes
  // "title/cg_p1".
  for (int page = 0; page < static_cast<int>(layout.album.pages.size()); ++page)
    jobs.push_back({"title/cg_p" + std::to_string(page + 1),
                    [=] { return DrawGalleryPage(layout.album, page, "CGアルバム", {60, 40, 90, 255}, *t); }});
  for (int page = 0; page < static_cast<int>(layout.replay.pages.size()); ++page)
    jobs.push_back({"title/s_p" + std::to_string(page + 1),
                    [=] { return DrawGalleryPage(layout.replay, page, "シーン回想", {30, 60, 90, 255}, *t); }});
  jobs.push_back({"title/cg_thumb1", [=] {
                    // The last of an entry's pictures has the most of its overlays.
                    return DrawThumbnailSheet(layout.album, [](const GalleryEntry& e) { return e.pictures.back(); }, *t);
                  }});
  jobs.push_back({"title/s_thumb1", [=] {
                    // Replay entries are shown by the first picture of their list. Neither front()
                    // here nor back() above can meet an empty list, because SplitCommas returns at
                    // least one element.
                    return DrawThumbnailSheet(layout.replay, [](const GalleryEntry& e) { return e.pictures.front(); }, *t);
                  }});
  jobs.push_back({"title/backlogface", [=] { return DrawBacklogFaces(layout); }});
  jobs.push_back({"title/bgm_mode", [=] { return DrawBgmMode(*t); }});
  jobs.push_back({"select/selbg", [=] { return RouteBackground(*t); }});
  // card is captured by reference, which is sound after the loop because it refers to an element
  // of kRouteCards and not to a local copy.
  for (const RouteCard& card : kRouteCards) {
    for (int hover = 0; hover < 2; ++hover)
      jobs.push_back({std::string("select/SEL_") + card.name + "_" + std::to_string(hover),
                      [=, &card] { return DrawRouteCard(card, hover, *t); }});
  }
  jobs.push_back({"turnbg", [=] { return DrawTurnBackground(*t); }});
  jobs.push_back({"brand", [=] { return DrawBrand(*t); }});
  for (int page = 1; page <= layout.endingPages; ++page) {
    char name[16];
    // Two digits with a leading zero, so page 1 is "ed01". The job's name is a std::string and
    // copies the buffer, which ends with the iteration.
    std::snprintf(name, sizeof name, "ed%02d", page);
    jobs.push_back({name, [=] { return DrawEndingPage(page, layout.endingPages, *t); }});
  }
  // Save thumbnails: one per picture series, the series' base as the game shows it.
  for (const ScenePicture& p : ScenePictures()) {
    if (p.overlay) continue;
    // The first three characters name the file, so "H020000" gives "thumb/H02"; this relies on one
    // picture without the overlay mark per such prefix. The name is copied into the lambda because
    // p ends with the loop, and 140 × 105 keeps the 4 to 3 of the scene.
    jobs.push_back({"thumb/" + p.name.substr(0, 3), [name = p.name] { return ComposeScene(name).Scaled(140, 105); }});
  }
  return jobs;
}

}  // namespace gamegen

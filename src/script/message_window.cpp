/*
 * Lays out the message window's button column and repaints its background in the player's colour.
 * The constructor derives each button's source, place and click rectangle from its index.
 * SetMessageWindowColor starts from a fresh fill each time, so it can be called again whenever the
 * settings change.
 */
#include "script/message_window.h"

#include "app/settings.h"
#include "app/shell_state.h"
#include "script/game_state.h"

namespace {

// "#1" and "#2" in the views stand for the names of the system data.
const bool g_HeroNamesBound = [] {
  g_HeroFamilyName = g_SystemData.familyName;
  g_HeroGivenName = g_SystemData.givenName;
  return true;
}();

constexpr int kButtonX = 752;
constexpr int kButtonY = 40;           // in the window
constexpr int kButtonSourceY = 288;    // in the system picture
constexpr int kWindowScreenY = 400;
constexpr int kButtonW = 48;
constexpr int kButtonH = 24;

}  // namespace

MessageWindow::MessageWindow(int width, int height, int left, int right, int top, int bottom)
    : TextScript::DxMessWindow(width, height, left, right, top, bottom, 0) {
  for (int i = 0; i < kButtonCount; ++i) {
    // Button 2 is cut at y = 288 + 48 = 336 and placed at y = 40 + 48 = 88.
    int sourceY = kButtonSourceY + kButtonH * i, y = kButtonY + kButtonH * i;
    SpriteFrame frame{kButtonW, kButtonH, 0, 0, RECT{kButtonX, sourceY, kButtonX + kButtonW, sourceY + kButtonH}, 0};
    auto* button = new DxDraw::DxSprite(g_SystemImage, &frame, 0x10002);
    button->SetPos(kButtonX, y);
    button->params.level = kButtonDim;
    button->Invalidate(CHANGE_SHOWN);
    AddChild(button);
    buttons[i] = button;
    // Mouse positions are on the screen, so the window's y is added: button 2 spans 488 to 512.
    buttonRects[i] = RECT{kButtonX, kWindowScreenY + y, kButtonX + kButtonW, kWindowScreenY + y + kButtonH};
  }
}

void SetMessageWindowColor(const GameSettings& settings) {
  if (!g_MessageWindow) return;
  DxDraw::DxSurfaceSprite32* background = g_MessageWindow->background;
  background->Fill(nullptr, 0, 255);
  if (g_SystemImage) {
    BlitParams tint;
    tint.flags = kBlitKeyOrAndMask;
    // BaseColor 255, 128, 0 packs to 0xFF8000: red passes whole, green keeps its top bit, blue
    // goes.
    tint.andMask = std::uint32_t{settings.BaseColor[0]} << 16 | std::uint32_t{settings.BaseColor[1]} << 8 |
                   settings.BaseColor[2];
    RECT band{0, 40, 800, 240};
    background->Blt(0, 0, g_SystemImage, &band, nullptr, &tint);
  }
  background->params.flags = 0x10002;
  background->params.level = settings.BaseColor[3];
  background->Invalidate(CHANGE_SHOWN);
}

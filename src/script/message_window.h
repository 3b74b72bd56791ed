// The game's message window: the story's text view over a tinted background, with five small
// buttons along the right edge that the page wait lights and hit-tests; and the yes/no box.
#pragma once

#include <cstdint>

#include "dxdraw/sprite.h"
#include "foundation/geometry.h"
#include "msgview/mess_window.h"

struct GameSettings;

enum MessageButton : int {
  MSGBTN_BACKLOG = 0,
  MSGBTN_SKIP = 1,
  MSGBTN_AUTO = 2,
  MSGBTN_QUICK_SAVE = 3,
  MSGBTN_QUICK_LOAD = 4,
};

class MessageWindow : public TextScript::DxMessWindow {
 public:
  static constexpr int kButtonCount = 5;
  static constexpr int kButtonDim = 128;
  static constexpr int kButtonLit = 255;

  // The window part without anti-aliasing, and the five buttons cut from the system picture at
  // (752, 40 + 24·i), dim; their screen rectangles are those of the window at (0, 400).
  MessageWindow(int width, int height, int left, int right, int top, int bottom);

  DxDraw::DxSprite* buttons[kButtonCount] = {};
  RECT buttonRects[kButtonCount] = {};
};

// Re-draws g_MessageWindow's background (when there is one) from settings' BaseColor: the
// system picture's band (0, 40)–(800, 240) ANDed with red, green, blue, blended at alpha.
void SetMessageWindowColor(const GameSettings& settings);

// Asks question over the screen until a left click on "はい" (1) or "いいえ" (0).
int ShowYesNoBox(const char* question);

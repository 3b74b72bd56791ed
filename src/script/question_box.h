// The framed box a question is shown in (a choice, the yes/no question): the frame cut from the
// system picture for one to three lines at (108, 148), level 128, and over it a 720×126 text view
// at (40, 152) in the game's face at size 32, anti-aliased; both leave with the box.
#pragma once

#include <cstdint>

#include "script/game_state.h"
#include "script/owned_views.h"

class ssGroup;
namespace DxDraw {
class DxSprite;
}
namespace TextScript {
class DxMessView2;
}

class QuestionBox {
 public:
  QuestionBox(ssGroup* parent, int lines);
  QuestionBox(const QuestionBox&) = delete;
  QuestionBox& operator=(const QuestionBox&) = delete;

  // When the settings changed the font: the font made again and the view cleared; true when
  // the caller must print its text again.
  bool FollowFontChange();
  void Print(int x, int y, const char* text, std::uint32_t colour);
  // The 32-pixel line of text at (x, y), width wide, cleared and printed again.
  void Reprint(int x, int y, int width, const char* text, std::uint32_t colour);

 private:
  void MakeFont();

  ViewPtr<DxDraw::DxSprite> frame_;
  ViewPtr<TextScript::DxMessView2> text_;  // goes before the frame
  // A font changed while the box was up is left marked, so the message window re-makes its own.
  FontChangeFollower fontChange_;
};

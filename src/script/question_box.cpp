/*
 * Builds the frame and the text view over it as children of the given parent, then prints coloured
 * lines into the view. The caller polls for a font change and, when told so, prints its lines
 * again, since the view keeps none of them for it.
 */
#include "script/question_box.h"

#include "app/settings.h"
#include "app/shell_state.h"
#include "dxdraw/sprite.h"
#include "msgview/mess_view2.h"
#include "script/game_state.h"

namespace {
constexpr int kLineHeight = 32;
}

QuestionBox::QuestionBox(ssGroup* parent, int lines) {
  // 40 pixels for the first line and 42 for each further one: 40, 82 or 124.
  int height = 40 + 42 * (lines - 1);
  SpriteFrame frame{584, static_cast<std::uint16_t>(height), 0, 0, RECT{72, 240, 656, 240 + height}, 0};
  frame_.reset(new DxDraw::DxSprite(g_SystemImage, &frame, 0x10002));
  frame_->params.level = 128;
  frame_->SetPos(108, 148);
  parent->AddChild(frame_.get());
  text_.reset(new TextScript::DxMessView2(720, 126));
  text_->SetStyle(text_->GetStyle() | TEXT_ANTIALIAS);
  text_->SetPos(40, 152);
  MakeFont();
  parent->AddChild(text_.get());
}

void QuestionBox::MakeFont() { text_->SetFont(32, 0, g_GameSettings.FontName.c_str()); }

bool QuestionBox::FollowFontChange() {
  if (!fontChange_.Take()) return false;
  MakeFont();
  text_->Clear(0);
  return true;
}

void QuestionBox::Print(int x, int y, const char* text, std::uint32_t colour) {
  text_->SetCursor(x, y);
  text_->Print(0, colour, 0, text, nullptr, 0);
}

void QuestionBox::Reprint(int x, int y, int width, const char* text, std::uint32_t colour) {
  RECT area{x, y, x + width, y + kLineHeight};
  // Without the fill the new text would be drawn over the old glyphs.
  text_->Fill(&area, 0, 0);
  Print(x, y, text, colour);
}

/*
 * A translucent plate and a text view are put over the scene, kept while frames run, and removed
 * when their owning pointers go out of scope. Text is placed by its byte count, and a font change
 * while input is still held makes the text be set and printed again.
 */
#include "script/banner.h"

#include <cstring>
#include <memory>

#include "app/frame.h"
#include "app/input_state.h"
#include "app/input_waits.h"
#include "app/settings.h"
#include "app/shell_state.h"
#include "dxdraw/screen_surface.h"
#include "dxdraw/sprite.h"
#include "dxdraw/text_cursor.h"
#include "msgview/mess_view2.h"
#include "script/game_state.h"
#include "script/owned_views.h"

namespace {

constexpr int kHalfWidth = 16;
// 45 cells of 16 pixels fill the 720-pixel view, so this must change with the view's width.
constexpr int kCentredBytes = 45;

void SetBannerFont(TextScript::DxMessView2* view) {
  view->SetFont(32, 0, g_GameSettings.FontName.c_str());
  view->SetStyle(view->GetStyle() | TEXT_ANTIALIAS);
}

void PrintBanner(TextScript::DxMessView2* view, const char* text) {
  view->Clear(0);
  view->SetCursor(BannerTextX(text), 0);
  view->Print(0, 0xFFFFFF, 0, text, nullptr, 0);
}

}  // namespace

// A text of 14 bytes leaves 31 cells, half of which is 248 pixels; a double-byte character counts
// as two cells.
int BannerTextX(const char* text) {
  // Signed, so that a text wider than the view starts at its left edge instead of far outside.
  int x = (kCentredBytes - static_cast<int>(std::strlen(text))) * kHalfWidth / 2;
  return x < 0 ? 0 : x;
}

void ShowBanner(const char* text, int ms) {
  SpriteFrame frame{584, 42, 0, 0, RECT{72, 240, 656, 282}, 0};
  ViewPtr<DxDraw::DxSprite> plate(new DxDraw::DxSprite(g_SystemImage, &frame, 0x10002));
  plate->params.level = 128;
  plate->SetPos(108, 340);
  g_Screen->AddChild(plate.get());
  ViewPtr<TextScript::DxMessView2> view(new TextScript::DxMessView2(720, 42));
  view->SetPos(40, 344);
  SetBannerFont(view.get());
  g_Screen->AddChild(view.get());
  PrintBanner(view.get(), text);

  // The font-changed bit goes back for the message window however the banner ends.
  FontChangeFollower fontChange;
  // The key or button that led here may still be down. Waiting for its release keeps it from
  // ending the timed wait at once, and the loop draws at least one frame.
  do {
    WaitFrame();
    if (fontChange.Take()) {
      SetBannerFont(view.get());
      PrintBanner(view.get(), text);
    }
  } while (g_Input.held != 0);
  WaitInputTimeout(static_cast<std::uint32_t>(ms), kWaitOnPress);
}

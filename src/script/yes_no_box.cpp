// The yes/no question over the whole screen, answered only by a left click on one of its answers.
#include <algorithm>
#include <cstring>

#include "app/frame.h"
#include "app/input_state.h"
#include "app/settings.h"
#include "app/shell_state.h"
#include "dxdraw/menu_hover.h"
#include "dxdraw/screen_surface.h"
#include "script/banner.h"
#include "script/game_state.h"
#include "script/message_window.h"
#include "script/question_box.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kHighlight = 0xFF0000;

struct Answer {
  const char* text;
  int x, y, width;
};
// x and y are places inside the box. kAnswerRects holds the same places in mouse coordinates, 40
// further right and 148 further down: 264 + 40 = 304, 42 + 148 = 190, and 304 + 64 = 368 ends the
// first answer.
constexpr Answer kAnswers[2] = {{"はい", 264, 42, 64}, {"いいえ", 360, 42, 96}};
// Printed from the first answer's x. At 32 dots a character, the two characters and the wide space
// put the second answer at 264 + 96 = 360, so its Reprint covers the same glyphs.
constexpr const char* kAnswerLine = "はい　いいえ";
constexpr RECT kAnswerRects[2] = {{304, 190, 368, 230}, {400, 190, 496, 230}};

class YesNoBox {
 public:
  explicit YesNoBox(const char* question) : question_(question), box_(g_Screen, 2) {
    hover_.Reset();
    PrintAll();
  }

  // 1 for "はい", 0 for "いいえ".
  int Run() {
    for (;;) {
      WaitFrame();
      if (box_.FollowFontChange()) {
        PrintAll();
        // PrintAll has turned both answers white, and an unmoved mouse gives no hover change that
        // would bring the highlight back.
        if (hover_.current >= 0) PrintAnswer(hover_.current, kHighlight);
      }
      hover_.Update(kAnswerRects, 2, g_Input.mouseX, g_Input.mouseY, nullptr);
      if (hover_.changed) {
        if (hover_.previous >= 0) PrintAnswer(hover_.previous, kWhite);
        if (hover_.current >= 0) PrintAnswer(hover_.current, kHighlight);
      }
      // A press away from both answers is ignored. Index 0 returns 1 and index 1 returns 0.
      if ((g_Input.pressed & INPUT_MOUSE_L) && hover_.current >= 0) return hover_.current == 0 ? 1 : 0;
    }
  }

 private:
  void PrintAll() {
    box_.Print(BannerTextX(question_), 0, question_, kWhite);  // centred as the banner
    box_.Print(kAnswers[0].x, kAnswers[0].y, kAnswerLine, kWhite);
  }

  void PrintAnswer(int i, std::uint32_t colour) {
    const Answer& a = kAnswers[i];
    box_.Reprint(a.x, a.y, a.width, a.text, colour);
  }

  const char* question_;
  QuestionBox box_;
  MenuHover hover_{};
};

}  // namespace

int ShowYesNoBox(const char* question) {
  YesNoBox box(question ? question : "");
  return box.Run();
}

// The yes/no question over the whole screen, answered only by a left click on one of its answers.
#include <algorithm>
#include <cstring>

#include "app/frame.h"
#include "app/input_state.h"
#include "app/settings.h"
#include "app/shell_state.h"
#include "dxdraw/menu_hover.h"
#include "dxdraw/screen_surface.h"
#include "msgview/mess_view2.h"
#include "script/game_state.h"
#include "script/message_window.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kHighlight = 0xFF0000;
constexpr int kCharWidth = 16;  // half-width columns at size 32
constexpr int kLineHeight = 32;
constexpr int kViewColumns = 45;

struct Answer {
  const char* text;
  int x, y, width;
};
constexpr Answer kAnswers[2] = {{"はい", 264, 42, 64}, {"いいえ", 360, 42, 96}};
constexpr const char* kAnswerLine = "はい　いいえ";
constexpr RECT kAnswerRects[2] = {{304, 190, 368, 230}, {400, 190, 496, 230}};

// Destroys a view added to the screen however the box ends.
struct ScreenView {
  ssView* view;
  ~ScreenView() {
    if (view) view->Destroy();
  }
};

// Centred over the view's 45 columns, never left of it.
int QuestionX(const char* question) {
  int length = static_cast<int>(std::strlen(question));
  return std::max(0, (kViewColumns - length) * kCharWidth / 2);
}

class YesNoBox {
 public:
  explicit YesNoBox(const char* question) : question_(question) {
    SpriteFrame frame{584, 82, 0, 0, RECT{72, 240, 656, 322}, 0};
    auto* sprite = new DxDraw::DxSprite(g_SystemImage, &frame, 0x10002);
    sprite->params.level = 128;
    sprite->SetPos(108, 148);
    g_Screen->AddChild(sprite);
    frame_.view = sprite;
    text_ = new TextScript::DxMessView2(720, 126);
    textGuard_.view = text_;
    text_->SetStyle(text_->GetStyle() | TEXT_ANTIALIAS);
    text_->SetPos(40, 152);
    SetFont();
    g_Screen->AddChild(text_);
    hover_.Reset();
    PrintAll();
  }

  // 1 for "はい", 0 for "いいえ".
  int Run() {
    for (;;) {
      WaitFrame();
      if (g_SettingsDirty & kDirtyFont) {
        SetFont();
        g_SettingsDirty &= ~kDirtyFont;
        fontChanged_ = true;
        text_->Clear(0);
        PrintAll();
        if (hover_.current >= 0) PrintAnswer(hover_.current, kHighlight);
      }
      hover_.Update(kAnswerRects, 2, g_Input.mouseX, g_Input.mouseY, nullptr);
      if (hover_.changed) {
        if (hover_.previous >= 0) PrintAnswer(hover_.previous, kWhite);
        if (hover_.current >= 0) PrintAnswer(hover_.current, kHighlight);
      }
      if ((g_Input.pressed & INPUT_MOUSE_L) && hover_.current >= 0) return hover_.current == 0 ? 1 : 0;
    }
  }

  ~YesNoBox() {
    if (fontChanged_) g_SettingsDirty |= kDirtyFont;
  }

 private:
  void SetFont() { text_->SetFont(32, 0, g_GameSettings.FontName.c_str()); }

  void PrintAt(int x, int y, const char* text, std::uint32_t colour) {
    text_->SetCursor(x, y);
    text_->Print(0, colour, 0, text, nullptr, 0);
  }

  void PrintAll() {
    PrintAt(QuestionX(question_), 0, question_, kWhite);
    PrintAt(kAnswers[0].x, kAnswers[0].y, kAnswerLine, kWhite);
  }

  void PrintAnswer(int i, std::uint32_t colour) {
    const Answer& a = kAnswers[i];
    RECT area{a.x, a.y, a.x + a.width, a.y + kLineHeight};
    text_->Fill(&area, 0, 0);
    PrintAt(a.x, a.y, a.text, colour);
  }

  const char* question_;
  ScreenView frame_{nullptr};
  TextScript::DxMessView2* text_ = nullptr;
  ScreenView textGuard_{nullptr};
  MenuHover hover_{};
  bool fontChanged_ = false;
};

}  // namespace

int ShowYesNoBox(const char* question) {
  YesNoBox box(question ? question : "");
  return box.Run();
}

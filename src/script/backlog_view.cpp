// The backlog's full-screen view: the lines of the last messages over a darkened scene, the
// speakers' faces beside voiced entries (a click replays the voice), a scroll bar with a box.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/input_state.h"
#include "app/settings.h"
#include "app/shell_state.h"
#include "app/system_sounds.h"
#include "dxdraw/screen_surface.h"
#include "dxdraw/sprite.h"
#include "dxdraw/text_cursor.h"
#include "foundation/exception.h"
#include "foundation/geometry.h"
#include "msgview/mess_view2.h"
#include "platform/text.h"
#include "script/backlog.h"
#include "script/game_state.h"
#include "script/layout_config.h"
#include "script/owned_views.h"
#include "script/script_image.h"
#include "script/sound_helpers.h"
#include "sound/sound.h"
#include "textscript/run_state.h"

namespace {

constexpr int kVoiceChannel = 3;
constexpr int kFaceSize = 48;
constexpr int kFaceX = 24;
// Centres the 24-pixel box in the 32-pixel bar at x 688: (32 - 24) / 2 = 4.
constexpr int kScrollBoxX = 692;
constexpr int kScrollBoxWidth = 24;
constexpr int kScrollBoxHeight = 32;
constexpr RECT kUpArea{688, 16, 720, 36};
// Starts at 564, where the 32-pixel box ends when its top is at its lowest place, 532. The bar,
// the box's travel and both arrow areas must be changed together.
constexpr RECT kDownArea{688, 564, 720, 584};
constexpr std::uint32_t kLeavePress = INPUT_ESCAPE | INPUT_MOUSE_R;

class BacklogView {
 public:
  // The layout points into the texts and voice names of g_Backlog, so the backlog must not change
  // while this view lives.
  BacklogView() : layout_(LayoutBacklog()) {
    std::unique_ptr<XmlNode> config = LoadConfigXml();
    faceTable_ = ReadBacklogFaces(config.get());
    faces_.reset(LoadScriptImage(g_ScriptArchive, "title/backlogface", false, false));

    auto* backdrop = new DxDraw::DxSurfaceSprite32(800, 600);
    backdrop_.reset(backdrop);
    backdrop->params.flags = 2;
    backdrop->params.level = 192;
    g_Screen->AddChild(backdrop);

    // The size follows the line limits: 46 half-width characters of 12 pixels make 552, and 25
    // lines of 24 pixels make 600.
    auto* text = new TextScript::DxMessView2(552, 600);
    text_.reset(text);
    text->SetPos(124, 0);
    SetFont();
    g_Screen->AddChild(text);

    SpriteFrame bar{32, 568, 0, 0, RECT{0, 240, 32, 808}, 0};
    auto* barSprite = new DxDraw::DxSprite(g_SystemImage, &bar);
    bar_.reset(barSprite);
    barSprite->SetPos(688, 16);
    g_Screen->AddChild(barSprite);
    // With 25 lines or fewer there is nothing to scroll and box_ stays null, which is why its
    // users test it first.
    if (layout_.HasScrollBox()) {
      SpriteFrame box{kScrollBoxWidth, kScrollBoxHeight, 0, 0, RECT{32, 240, 56, 272}, 0};
      auto* boxSprite = new DxDraw::DxSprite(g_SystemImage, &box);
      box_.reset(boxSprite);
      g_Screen->AddChild(boxSprite);
    }
    top_ = layout_.InitialTop();
    PlaceBox();
    Draw();
  }

  // Until the player leaves.
  void Run() {
    for (;;) {
      WaitFrame();
      if (fontChange_.Take()) {
        SetFont();
        Draw();
      }
      POINT pointer{g_Input.mouseX, g_Input.mouseY};
      if (dragging_) {
        if (g_Input.held & INPUT_MOUSE_L) {
          // Subtracting the grab offset keeps the same point of the box under the pointer. The box
          // stays exactly there, and SetTop gets false so that it does not jump to the rounded
          // position of the top line.
          boxY_ = std::clamp(pointer.y - grab_, kBacklogScrollTop, kBacklogScrollBottom);
          box_->SetPos(kScrollBoxX, boxY_);
          SetTop(layout_.TopForScrollBoxY(boxY_), false);
        } else {
          dragging_ = false;
        }
      } else if (box_ && (g_Input.repeat & INPUT_MOUSE_L) && PtInRect(BoxRect(), pointer)) {
        dragging_ = true;
        grab_ = pointer.y - boxY_;
      }
      // Each left press comes here, on a face or not, so a press elsewhere silences the voice
      // being replayed.
      if (g_Input.pressed & INPUT_MOUSE_L) ClickFace(pointer);
      bool up = (g_Input.repeat & INPUT_UP) || ((g_Input.repeat & INPUT_MOUSE_L) && PtInRect(kUpArea, pointer)) ||
                g_Input.wheel > 0;
      bool down = (g_Input.repeat & INPUT_DOWN) || ((g_Input.repeat & INPUT_MOUSE_L) && PtInRect(kDownArea, pointer)) ||
                  g_Input.wheel < 0;
      if (up && top_ > 0) SetTop(top_ - 1, true);
      // With 30 lines the last allowed top is 5: from 4 the test is 29 < 30 and the view moves,
      // from 5 it is 30 < 30 and it stays.
      if (down && top_ + kBacklogVisibleLines < layout_.LineCount()) SetTop(top_ + 1, true);
      if (g_Input.pressed & kLeavePress) return;
    }
  }

  // A replayed voice must not go on over the scene after the view has closed, including when an
  // exception ends Run.
  ~BacklogView() {
    StopStream(GetStreamId(kVoiceChannel));
  }

 private:
  void SetFont() {
    text_->SetFont(24, 0, g_GameSettings.FontName.c_str());
    text_->SetStyle(text_->GetStyle() | TEXT_ANTIALIAS);
  }

  // The line's characters as they are (its "#1" was expanded when the message was shown), then a
  // line feed.
  void PrintLine(std::string_view line) {
    std::vector<DrawItem> items;
    for (std::size_t i = 0; i < line.size(); ++i) {
      auto byte = static_cast<unsigned char>(line[i]);
      // A lead byte takes the next byte with it as one character, so 0x82 0xA0 becomes 0x82A0. A
      // lead byte with nothing after it is passed on alone, which keeps the read inside the line.
      if (platform::IsLeadByte(byte) && i + 1 < line.size())
        items.emplace_back(DRAWITEM_CHAR, byte << 8 | static_cast<unsigned char>(line[++i]));
      else
        items.emplace_back(DRAWITEM_CHAR, byte);
    }
    items.emplace_back(DRAWITEM_CHAR, '\n');
    // The items are handed over without a length; the default item closes the list.
    items.emplace_back();
    text_->DrawItems(0, 0xFFFFFF, 0, items.data(), nullptr, 0);
  }

  RECT BoxRect() const { return RECT{kScrollBoxX, boxY_, kScrollBoxX + kScrollBoxWidth, boxY_ + kScrollBoxHeight}; }

  // A face's screen rectangle, or nothing when it is outside the view.
  std::optional<RECT> FaceRect(const BacklogLayout::Face& face) const {
    int y = face.top - kBacklogLinePitch * top_;
    // A face is two lines high, so the last line cannot start one: a y of 552 ends at 600, the
    // screen's edge, while 576 would run past it.
    if (y < 0 || y >= kBacklogLinePitch * (kBacklogVisibleLines - 1)) return std::nullopt;
    return RECT{kFaceX, y, kFaceX + kFaceSize, y + kFaceSize};
  }

  // The first letter of the voice name picks the speaker. Indexing it needs no check, because the
  // layout makes faces only for entries whose voice is not empty, and the names were upper-cased
  // when stored.
  const BacklogFace* FaceRow(const std::string& voice) const {
    for (const BacklogFace& row : faceTable_)
      if (row.letter == voice[0]) return &row;
    return nullptr;
  }

  // Does not check the range: callers must pass 0 to MaxTop. An unchanged top returns early, so
  // dragging within one line's share of the bar does not redraw.
  void SetTop(int top, bool moveBox) {
    if (top == top_) return;
    top_ = top;
    if (moveBox) PlaceBox();
    Draw();
  }

  void Draw() {
    text_->Clear(0);
    text_->SetCursor(0, 0);
    // Faces are drawn straight into the backdrop, so it is filled again first; otherwise those of
    // the previous position would remain.
    backdrop_->Fill(nullptr, 0, 255);
    for (int i = top_; i < std::min(layout_.LineCount(), top_ + kBacklogVisibleLines); ++i)
      PrintLine(layout_.lines[i]);
    for (const BacklogLayout::Face& face : layout_.faces) {
      std::optional<RECT> at = FaceRect(face);
      if (!at) continue;
      const BacklogFace* row = FaceRow(*face.voice);
      if (!row) {
        Assert("BackLog", "script/scr_gui", 3575, "ボイス番号が規定外です");
        continue;
      }
      // The faces stand side by side in one picture, so row number 2 is cut from x 96 to 144.
      RECT source{kFaceSize * row->number, 0, kFaceSize * row->number + kFaceSize, kFaceSize};
      backdrop_->Blt(at->left, at->top, faces_.get(), &source, nullptr, nullptr);
    }
    backdrop_->Invalidate(CHANGE_SHOWN);
  }

  void PlaceBox() {
    // boxY_ is kept even without a box. With 30 lines and top 2 it is 2 / 5 * 496 + 36, cut to
    // 234.
    boxY_ = layout_.ScrollBoxY(top_);
    if (box_) box_->SetPos(kScrollBoxX, boxY_);
  }

  void ClickFace(POINT pointer) {
    StopStream(GetStreamId(kVoiceChannel));
    for (const BacklogLayout::Face& face : layout_.faces) {
      std::optional<RECT> at = FaceRect(face);
      if (at && PtInRect(*at, pointer)) {
        PlayBgmOrVoice(kVoiceChannel, face.voice->c_str(), 0);
        return;
      }
    }
  }

  BacklogLayout layout_;
  std::vector<BacklogFace> faceTable_;
  SurfacePtr faces_;
  ViewPtr<DxDraw::DxSurfaceSprite32> backdrop_;
  ViewPtr<TextScript::DxMessView2> text_;
  ViewPtr<DxDraw::DxSprite> bar_;
  ViewPtr<DxDraw::DxSprite> box_;
  int top_ = 0;
  int boxY_ = kBacklogScrollTop;
  bool dragging_ = false;
  // The pointer's distance below the box's top when the drag began; it has meaning only while
  // dragging_ is set.
  int grab_ = 0;
  FontChangeFollower fontChange_;
};

}  // namespace

void BackLog() {
  BacklogView view;
  view.Run();
}

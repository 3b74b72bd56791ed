// SEL (a question of one to three choices in a framed box) and SSL (the turn screen and the
// route buttons, whose choice becomes a judge number of iv.txt).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/cmdline.h"
#include "app/frame.h"
#include "app/input_state.h"
#include "app/input_waits.h"
#include "app/settings.h"
#include "dxdraw/menu_hover.h"
#include "dxdraw/screen_surface.h"
#include "dxdraw/sprite.h"
#include "dxdraw/surface.h"
#include "foundation/exception.h"
#include "script/choices.h"
#include "script/player_wait.h"
#include "script/question_box.h"
#include "script/game_state.h"
#include "script/menu_items.h"
#include "script/message_window.h"
#include "script/owned_views.h"
#include "script/scene_image.h"
#include "script/script_group_app.h"
#include "script/script_image.h"
#include "textscript/opcodes.h"
#include "textscript/run_state.h"
#include "textscript/variables.h"

using TextScript::ScriptStateNode;

namespace {

constexpr int kMaxChoices = 3;
constexpr std::uint32_t kChoiceWhite = 0xFFFFFF;
constexpr std::uint32_t kChoiceHover = 0xFF0000;
constexpr std::uint32_t kFrameBlit = 0x10002;

struct Choice : ChoiceGeometry {
  std::string text;
};

Choice MakeChoice(int index, const char* text) {
  Choice c;
  c.text = text;
  // Assigns only the geometry part of the choice; the text set above stays as it is.
  static_cast<ChoiceGeometry&>(c) = ChoiceAt(index, c.text.size());
  return c;
}

// The consecutive SEL nodes from first on.
std::vector<ScriptStateNode*> QuestionNodes(ScriptStateNode* first) {
  // Stops at the first node that is not SEL, so a question ends where its run of choices ends.
  // Called on a SEL node, it returns at least that one.
  std::vector<ScriptStateNode*> nodes;
  for (ScriptStateNode* node = first; node && node->opcode == TextScript::OP_SEL; node = node->Next())
    nodes.push_back(node);
  return nodes;
}

// A picture of the script archive and the sprite over it, added to the screen; both go when it
// ends, an exception included.
class ScreenPicture {
 public:
  ScreenPicture(const char* name, std::uint32_t blit, int level)
      : image_(LoadScriptImage(g_ScriptArchive, name, false, true)),
        sprite_(new DxDraw::DxSprite(image_.get(), nullptr, blit)) {
    // The level is set before the sprite joins the screen, so it never appears at its default
    // level first.
    sprite_->params.level = level;
    g_Screen->AddChild(sprite_.get());
  }
  DxDraw::DxSprite* sprite() const { return sprite_.get(); }

 private:
  SurfacePtr image_;
  ViewPtr<DxDraw::DxSprite> sprite_;
};

// The turn screen: "turnbg" and the caption "ターン%2d" fade in, hold two seconds, fade out.
void ShowTurnScreen() {
  ScreenPicture background("turnbg", kFrameBlit, 0);
  // TURN counts from zero and the caption from one.
  std::string caption = FormatString("ターン%2d", GetIntValue("TURN", 0) + 1);
  // Sixteen pixels per byte at font size 32: a caption of eight bytes is 128 wide and starts at x
  // 336.
  int width = 16 * static_cast<int>(caption.size());
  ViewPtr<TextScript::DxMessView2> text(new TextScript::DxMessView2(width, 32));
  text->SetPos((800 - width) / 2, 284);
  text->params.flags = kFrameBlit;
  text->params.level = 0;
  text->SetFont(32, 0, g_GameSettings.FontName.c_str());
  text->SetStyle(text->GetStyle() | TEXT_ANTIALIAS);
  text->SetCursor(0, 0);
  text->Print(0, kChoiceWhite, 0, caption.c_str(), nullptr, 0);
  g_Screen->AddChild(text.get());
  // Sets one level on background and caption together and shows it for one frame, so the two fade
  // in step.
  auto fade = [&](int level) {
    for (DxDraw::DxSprite* s : {background.sprite(), static_cast<DxDraw::DxSprite*>(text.get())}) {
      s->params.level = static_cast<std::uint32_t>(level);
      s->Invalidate(CHANGE_CONTENT);
    }
    WaitFrame();
  };
  // 255 is 17 steps of 15, so the loop lands exactly on full level after 18 frames; a step that
  // does not divide 255 would stop short.
  for (int level = 0; level <= 255; level += 15) fade(level);
  WaitInputTimeout(2000, 3);
  for (int level = 255; level >= 0; level -= 15) fade(level);
  WaitInputTimeout(500, 3);
}

// The route buttons over "select/selbg" until one is clicked: its judge number.
int ChooseRoute() {
  ScreenPicture background("select/selbg", 0, 32);  // drawn as the sprite draws by default
  struct Button {
    RouteButton layout;
    SurfacePtr normal, hover;
    ViewPtr<DxDraw::DxSprite> sprite;  // goes before its pictures
  };
  std::vector<Button> buttons;
  std::vector<RECT> hits;
  for (const RouteButton& layout : RouteLayout()) {
    // The reference is good only for this pass, since the next emplace_back may move the buttons.
    // The sprites hold pointers to the surfaces, not to the Button.
    Button& b = buttons.emplace_back();
    b.layout = layout;
    b.normal.reset(LoadScriptImage(g_ScriptArchive, FormatString("select/SEL_%s_0", layout.name).c_str(), false, true));
    b.hover.reset(LoadScriptImage(g_ScriptArchive, FormatString("select/SEL_%s_1", layout.name).c_str(), false, true));
    b.sprite.reset(new DxDraw::DxSprite(b.normal.get()));
    b.sprite->SetPos(layout.x, 197);
    g_Screen->AddChild(b.sprite.get());
    hits.push_back(RECT{layout.x, 197, layout.right, 497});
  }
  MenuHover hover;
  hover.Reset();
  int shown = -1;
  for (;;) {
    WaitFrame();
    int current = hover.Update(hits.data(), static_cast<int>(hits.size()), g_Input.mouseX, g_Input.mouseY, nullptr);
    if (current != shown) {
      if (shown >= 0) buttons[shown].sprite->SetImage(buttons[shown].normal.get());
      if (current >= 0) buttons[current].sprite->SetImage(buttons[current].hover.get());
      shown = current;
    }
    // There is no way to cancel: only a click on a button returns, or an exception from the frame
    // step.
    if (shown >= 0 && (g_Input.pressed & INPUT_MOUSE_L)) return buttons[shown].layout.judge;
  }
}

}  // namespace

// x and y are places inside the text view, while hit is in screen coordinates, 40 to the right and
// 148 down. Ten bytes at index 1 give width 160, x 280, y 42 and the standard area 192 to 608.
// Thirty bytes give width 480, which exceeds that area's 416, so the area follows the text from
// 160 to 640.
ChoiceGeometry ChoiceAt(int index, std::size_t textBytes) {
  ChoiceGeometry c;
  c.width = 16 * static_cast<int>(textBytes);
  c.x = (720 - c.width) / 2;
  c.y = 42 * index;
  c.hit = c.width < 416 ? RECT{192, 148 + c.y, 608, 188 + c.y} : RECT{c.x + 40, 148 + c.y, c.x + 40 + c.width, 188 + c.y};
  return c;
}

// Once either flag of a pair is set, its two buttons give way to one wide button over the same
// span with its own judge number. With B010 and nothing else set, the result is AB (5), C (3) and
// D (4).
std::vector<RouteButton> RouteLayout() {
  bool ab = GetIntValue("A010", 0) || GetIntValue("B010", 0);
  bool cd = GetIntValue("C010", 0) || GetIntValue("D010", 0);
  std::vector<RouteButton> buttons;
  if (ab)
    buttons.push_back({"AB", 36, 392, 5});
  else
    buttons.insert(buttons.end(), {{"A", 36, 206, 1}, {"B", 222, 392, 2}});
  if (cd)
    buttons.push_back({"CD", 408, 764, 6});
  else
    buttons.insert(buttons.end(), {{"C", 408, 578, 3}, {"D", 594, 764, 4}});
  return buttons;
}

ScriptStateNode* ScriptStateNode_App::ExecuteSel() {
  std::vector<ScriptStateNode*> nodes = QuestionNodes(this);
  // Checked before anything on the screen changes. The box and the click areas are laid out for at
  // most this many rows.
  if (nodes.size() > kMaxChoices) throw TextScript::ScriptError2(line, "選択肢は三つまでです。");
  StopSkipAtChoice();
  g_MessageWindow->Show();
  CommitSceneImage();
  WaitMenuItems menu;

  std::vector<Choice> choices;
  // Parameter 1 of each node is the text shown; parameter 0 is the label looked up after the
  // choice.
  for (std::size_t i = 0; i < nodes.size(); ++i) choices.push_back(MakeChoice(static_cast<int>(i), nodes[i]->Param(1)));
  std::vector<RECT> hits;
  for (const Choice& c : choices) hits.push_back(c.hit);
  int chosen = -1;
  {
    // The inner scope removes the box before the script moves on to the chosen label.
    QuestionBox box(g_SceneLayers[kTopLayer], static_cast<int>(choices.size()));
    auto printAll = [&] {
      for (const Choice& c : choices) box.Print(c.x, c.y, c.text.c_str(), kChoiceWhite);
    };
    printAll();
    auto paint = [&](int i, std::uint32_t colour) {
      box.Reprint(choices[i].x, choices[i].y, choices[i].width, choices[i].text.c_str(), colour);
    };
    MenuHover hover;
    hover.Reset();
    int shown = -1;
    for (;;) {
      WaitFrame();
      if (box.FollowFontChange()) {
        printAll();
        // Everything has just been printed white, so the remembered hover is dropped; the next
        // update then colours the choice under the pointer again.
        shown = -1;
        hover.Reset();
      }
      int current = hover.Update(hits.data(), static_cast<int>(hits.size()), g_Input.mouseX, g_Input.mouseY, nullptr);
      if (current != shown) {
        // The old choice goes back to white before the new one is coloured, and index -1 stands
        // for no choice in either place.
        if (shown >= 0) paint(shown, kChoiceWhite);
        if (current >= 0) paint(current, kChoiceHover);
        shown = current;
      }
      if (shown >= 0 && (g_Input.pressed & INPUT_MOUSE_L)) {
        chosen = shown;
        break;
      }
    }
  }
  menu.Close();
  // A debug jump takes precedence over the player's choice. The optional separates no jump from a
  // jump whose target is null, so test it and not the node.
  if (std::optional<ScriptStateNode*> jump = ServeDebugJump(static_cast<ScriptStateGroup_App*>(Group()))) return *jump;
  const char* label = nodes[chosen]->Param(0);
  if (ScriptStateNode* target = Group()->FindLabel(label)) return target;
  throw TextScript::ScriptError2(line, "ラベルが見つかりません。[%s]", label);
}

ScriptStateNode* ScriptStateNode_App::ExecuteSsl() {
  StopSkipAtChoice();
  WaitMenuItems menu;
  g_MessageWindow->Hide();
  g_TextOnScreen = 0;
  FadeToBlack();
  {
    SurfacePtr selbg(LoadScriptImage(g_ScriptArchive, "select/selbg", false, true));
    // The pixels are copied into the background's own image, so the loaded surface can be released
    // at the end of this block.
    g_BackgroundSprite->image->Blt(0, 0, selbg.get(), nullptr, nullptr, nullptr);
  }
  g_BackgroundSprite->Hide();
  // However the screens end, the scene is left black and shown again.
  struct BlackScene {
    ~BlackScene() {
      g_BackgroundSprite->image->Fill(nullptr, 0x000000, 255);
      g_BackgroundSprite->Show();
      g_BackgroundSprite->Invalidate(CHANGE_SHOWN);
    }
  } black;
  ShowTurnScreen();
  int judge = ChooseRoute();
  menu.Close();
  if (std::optional<ScriptStateNode*> jump = ServeDebugJump(static_cast<ScriptStateGroup_App*>(Group()))) return *jump;
  // The button's number, 1 to 6, selects the judgement, and that decides where the script
  // continues.
  return Group()->Judge(judge);
}

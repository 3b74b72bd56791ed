// The views and helpers the game does not use, on their main paths.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "foundation/act.h"
#include "foundation/exception.h"
#include "foundation/random.h"
#include "msgview/chara_anim_view.h"
#include "msgview/mess_view16.h"
#include "msgview/mess_window.h"
#include "msgview/msgview_fixture.h"
#include "msgview/text_helpers.h"
#include "support/surface_builder.h"

namespace {

// A 5-bit channel is shifted up by 3 and its lowest bit fills the three new bits: 1 gives 0x0F, 2
// gives 0x10, 17 gives 0x8F and 31 gives 0xFF. Red moves from the top of the word to the low byte.
TEST(Rgb555ToColorref, WidensEachChannelWithItsOddBit) {
  struct Case {
    std::uint32_t rgb555, colorref;
  };
  const Case cases[] = {
      {0x0000, 0x000000}, {0x7FFF, 0xFFFFFF}, {0x7C00, 0x0000FF}, {0x0400, 0x00000F},
      {0x0040, 0x001000}, {0x001F, 0xFF0000}, {0x4631, 0x8F8F8F}, {0x4210, 0x808080},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rgb555);
    EXPECT_EQ(Rgb555ToColorref(c.rgb555), c.colorref);
  }
}

TEST(TextHelpers, DigitsAndIdentifiers) {
  int value = -1;
  const char* text = "123ab";
  // The returned pointer stands on the first character that is not a digit.
  EXPECT_EQ(ParseDecimal(text, &value), text + 3);
  EXPECT_EQ(value, 123);
  const char* none = "x";
  // Without digits the pointer does not move, which tells this case from a parsed 0, and the old
  // value is still overwritten.
  EXPECT_EQ(ParseDecimal(none, &value), none);
  EXPECT_EQ(value, 0);
}

TEST(TextHelpers, IdentifiersAreCopiedUpperCasedAndBounded) {
  char out[16];
  const char* text = "ab_@9-x";
  EXPECT_EQ(CopyIdentifierUpper(text, out, sizeof out), text + 5);
  EXPECT_STREQ(out, "AB_@9");
  char small[3];
  // The size counts the terminator, so 3 bytes hold two letters. The source is still read to the
  // end of the identifier, so parsing goes on at the same place after a cut name.
  EXPECT_EQ(CopyIdentifierUpper(text, small, sizeof small), text + 5);
  EXPECT_STREQ(small, "AB");
}

class UnusedViewsTest : public support::MsgViewFixture {
 protected:
  void SetUp() override {
    MsgViewFixture::SetUp();
    // The two halves differ in colour and no pixel is black, so a piece copied from this image
    // shows up against a black background.
    system = support::MakeSurface(32, 256, 64, [](int x, int y) { return (x >= 128 ? 0x00FF00u : 0x000080u) + y; });
    g_SystemImage = system;
  }
  void TearDown() override {
    // The global is cleared before the surface is released, so it does not point at a released
    // image.
    g_SystemImage = nullptr;
    system->Release();
    MsgViewFixture::TearDown();
  }
  DxDraw::DxSurface* system = nullptr;
};

TEST_F(UnusedViewsTest, TheSixteenBitViewTypesWithItsWaitHook) {
  auto* view = new DxMessView(200, 40);
  screen->AddChild(view);
  view->Print(0x7C00, 0, "ab", nullptr, 0);
  // Pure red in 5-5-5 form, 0x7C00, is kept as a COLORREF with red in the low byte.
  EXPECT_EQ(view->cursor.textColour, 0x0000FFu);
  EXPECT_EQ(view->cursor.x, 16);

  view->delay = 30;
  view->SetCursor(0, 0);
  int before = feed->steps();
  // The literal is split because \x07b would be read as one hexadecimal escape.
  view->PrintWait(0x7FFF, "a\x07" "b");  // the BEL is not drawn, but waited after like the others
  // Three characters at 30 ms each, with 10 ms a step, make 9 steps, while only two of them move
  // the cursor.
  EXPECT_EQ(feed->steps() - before, 9);
  EXPECT_EQ(view->cursor.x, 16);
  view->PrintfWait(0x7FFF, "%d", 42);
  EXPECT_EQ(view->cursor.x, 32);

  view->Clear(0);
  EXPECT_EQ(support::Pixel16(*view, 0, 0) & 0x8000, 0x8000);  // transparent
  view->Destroy();
}

TEST_F(UnusedViewsTest, AWindowViewHasAnOpaqueFrameAndAnInsetText) {
  DxWindowView* window = DxWindowView::Create(100, 50, 1, 4, 6, 8, 2);
  EXPECT_EQ(support::Pixel16(*window->frame, 10, 10), 0x6d80);
  EXPECT_EQ(window->frame->params.flags, 0u);
  EXPECT_EQ(window->text->params.flags, 0x10000u);
  // Insets are left, right, top, bottom: 100 - 4 - 6 = 90 wide and 50 - 8 - 2 = 40 high.
  EXPECT_EQ(window->text->Width(), 90);
  EXPECT_EQ(window->text->AbsHeight(), 40);
  EXPECT_EQ(window->text->position[0], 4);
  EXPECT_EQ(window->text->position[1], 8);
  window->Print(8, 4, 0x7FFF, "a");
  // The text starts at x = 8 and one half-width character adds 8.
  EXPECT_EQ(window->text->cursor.x, 16);
  window->Destroy();
}

TEST_F(UnusedViewsTest, TheMenuBarSitsBelowTheTextAndMovesToItems) {
  auto* menu = new DxMenuView(120, 160, 0, 5);
  // The bar comes directly before the text among the menu's children, which puts it underneath.
  EXPECT_EQ(menu->GetPrevChild(menu->text), menu->bar);
  EXPECT_EQ(menu->bar->Width(), 104);
  EXPECT_EQ(menu->bar->params.level, 20);
  menu->MoveBarToItem(3);
  EXPECT_EQ(menu->bar->position[0], menu->items[3].left);
  EXPECT_EQ(menu->bar->position[1], menu->items[3].top);
  menu->MoveBarToItem(7);  // past the items: stays
  EXPECT_EQ(menu->bar->position[1], menu->items[3].top);
  menu->Destroy();
}

// Hand-built definition elements: circular lists held by their last element.
class DefBuilder {
 public:
  DEFELEM* Value(std::intptr_t v) { return Element(nullptr, v, 0); }
  // The value field holds either a number or, as here, the address of a nested list. The name is
  // not copied, so it must outlive the element.
  DEFELEM* Named(const char* name, DEFELEM* list, std::uint32_t flags = 0) {
    return Element(name, reinterpret_cast<std::intptr_t>(list), flags);
  }
  DEFELEM* List(std::vector<DEFELEM*> elements) {
    // Each element points to the next and the last to the first, so the returned last element
    // reaches the head through its next. A single element points to itself. An element can be in
    // one list only, because its link is overwritten here.
    for (std::size_t i = 0; i < elements.size(); ++i) elements[i]->next = elements[(i + 1) % elements.size()];
    return elements.empty() ? nullptr : elements.back();
  }
  // An entry is a nameless element whose value is a list of plain numbers.
  DEFELEM* Entry(std::vector<int> fields) {
    std::vector<DEFELEM*> values;
    for (int f : fields) values.push_back(Value(f));
    return Named(nullptr, List(values));
  }

 private:
  DEFELEM* Element(const char* name, std::intptr_t value, std::uint32_t flags) {
    elements_.push_back(DEFELEM{0, nullptr, flags, const_cast<char*>(name), value});
    return &elements_.back();
  }
  // A deque keeps its elements in place as it grows; in a vector, growth would leave the pointers
  // already handed out dangling.
  std::deque<DEFELEM> elements_;
};

TEST_F(UnusedViewsTest, TheFaceAnimationStepsItsEyesAndPauses) {
  DefBuilder b;
  // Texture entries are left, top, width and height, so {0, 8, 20, 6} becomes the rectangle 0, 8,
  // 20, 14.
  DEFELEM* tex = b.Named("anim_tex", b.List({b.Entry({0, 0, 16, 8}), b.Entry({16, 0, 16, 8}), b.Entry({0, 8, 20, 6})}));
  // Animation entries are a texture index, x, y and a duration in ticks.
  DEFELEM* eyes = b.Named("eye_anim", b.List({b.Entry({0, 5, 6, 2}), b.Entry({1, 5, 6, 3})}));
  DEFELEM* mouth = b.Named("mouth_anim", b.List({b.Entry({2, 7, 20, 1}), b.Entry({0, 7, 21, 1})}));
  DefParse definition;
  definition.elements = b.List({b.Named("ANIM", b.List({tex, eyes, mouth}), DEFELEM::kSection)});

  // The pause after the eye animation is drawn at random, so the generator is reset to a known
  // state first.
  ResetRandomForTest();
  auto* face = new TextScript::DxCharaAnimView(definition, system);
  ASSERT_EQ(face->frames.size(), 3u);
  EXPECT_EQ(face->frames[2].source, (RECT{0, 8, 20, 14}));
  EXPECT_FALSE(face->eyes->IsShown());

  face->StartEyes();
  EXPECT_TRUE(face->eyes->IsShown());
  EXPECT_EQ(face->eyes->frame.source, face->frames[0].source);
  face->Tick();
  EXPECT_EQ(face->eyeStep, 0);
  face->Tick();  // step 0 lasted 2 ticks
  EXPECT_EQ(face->eyeStep, 1);
  EXPECT_EQ(face->eyes->frame.source, face->frames[1].source);
  // Step 1 lasts 3 ticks, after which the eyes return to step 0 and stay there for a pause of 30
  // to 89 ticks.
  for (int i = 0; i < 3; ++i) face->Tick();
  EXPECT_EQ(face->eyeStep, 0);
  EXPECT_GE(face->ticksLeft, 30);
  EXPECT_LT(face->ticksLeft, 90);

  face->StartMouth();
  EXPECT_EQ(face->mouth->position[0], 7);
  face->StepMouth();
  EXPECT_EQ(face->mouth->position[1], 21);
  face->StepMouth();
  EXPECT_EQ(face->mouthStep, 0);
  face->Destroy();

  // A definition without the animation section makes the constructor throw.
  DefParse empty;
  EXPECT_THROW(TextScript::DxCharaAnimView(empty, system), ExceptionHandle);
}

TEST_F(UnusedViewsTest, TheWaitCursorAnimatesUntilAKeyAndLeavesNothingBehind) {
  auto* window = new TextScript::DxMessWindow(200, 100, 10, 10, 10, 10, 0);
  screen->AddChild(window);
  feed->TapKey(25, platform::dik::kReturn);
  ACT* act = window->textView->StartWaitCursor(1, -1);
  // The cursor sprite is added as the text view's next sibling, so its position is relative to the
  // window.
  auto* sprite = dynamic_cast<DxDraw::DxSprite*>(window->textView->GetNext());
  ASSERT_NE(sprite, nullptr);
  // The 16-pixel sprite sits in the bottom right corner of the 180 by 80 text view, which itself
  // starts at (10, 10).
  EXPECT_EQ(sprite->position[0], 10 + 180 - 16);
  EXPECT_EQ(sprite->position[1], 10 + 80 - 16);
  EXPECT_EQ(sprite->frame.source.left, 64);
  std::vector<int> lefts;
  while (act->state != -1) {
    WaitFrame();
    RunACT(act);
    lefts.push_back(sprite->frame.source.left);
  }
  EXPECT_EQ(feed->steps(), 25);
  EXPECT_EQ(lefts[9], 80);   // 100 ms at 10 ms a step
  EXPECT_EQ(lefts[19], 96);
  // The ended ACT still holds the keys that stopped it and gives them in answer to message 7, so
  // they are asked for before it is freed.
  EXPECT_EQ(static_cast<std::uint32_t>(SendACT(act, 7, 0, 0)) & INPUT_ENTER, INPUT_ENTER);
  EXPECT_FALSE(sprite->IsShown());
  FreeACT(act);
  // Freeing the ACT also removes the sprite, so the sprite pointer is not used after this.
  EXPECT_EQ(window->textView->GetNext(), nullptr);
  window->Destroy();
}

TEST_F(UnusedViewsTest, WaitKeyHideHidesTheWindowOnEscapeUntilAKey) {
  auto* window = new TextScript::DxMessWindow(200, 100, 10, 10, 10, 10, 0);
  screen->AddChild(window);
  bool hiddenAtStep8 = false;
  // Escape hides the window, Return at step 9 only brings it back, and the click at step 14 ends
  // the wait. Had Return ended it, the result would lack the mouse bit.
  feed->TapKey(3, platform::dik::kEscape).TapKey(9, platform::dik::kReturn).Click(14);
  struct Watch {
    static int Proc(ACT* act, int message, std::intptr_t, std::intptr_t) {
      if (message == ACTMSG_RUN) {
        auto* w = reinterpret_cast<std::pair<TextScript::DxMessWindow*, bool*>*>(act->param);
        // The flag is only ever set, so it stays true once a single run has seen the window
        // hidden.
        if (w->first->IsShown() == false) *w->second = true;
      }
      return 0;
    }
  };
  // The ACT holds only the address of this pair, so the pair must live as long as the ACT runs.
  std::pair<TextScript::DxMessWindow*, bool*> watched{window, &hiddenAtStep8};
  AttachACT(14, MakeACT(Watch::Proc, reinterpret_cast<std::intptr_t>(&watched)));
  std::uint32_t keys = window->WaitKeyHide(0, -1);
  EXPECT_EQ(keys & INPUT_MOUSE_L, INPUT_MOUSE_L);
  EXPECT_TRUE(hiddenAtStep8);
  EXPECT_TRUE(window->IsShown());
  window->Destroy();
}

TEST_F(UnusedViewsTest, AFrameSkinDrawsItsPiecesOnTheBackground) {
  auto* window = new TextScript::DxMessWindow(100, 60, 4, 4, 4, 4, 0);
  window->SetFrameSkin(0);
  // Skin 0 draws no pieces and leaves the black fill.
  EXPECT_EQ(support::Pixel32(*window->background, 0, 0), 0x00000000u);
  window->SetFrameSkin(1);
  EXPECT_NE(support::Pixel32(*window->background, 0, 0) & 0xFFFFFF, 0u);
  EXPECT_NE(support::Pixel32(*window->background, 99, 59) & 0xFFFFFF, 0u);
  EXPECT_NE(support::Pixel32(*window->background, 50, 0) & 0xFFFFFF, 0u);
  EXPECT_EQ(support::Pixel32(*window->background, 50, 30), 0x00000000u);  // the middle stays filled
  window->Destroy();
}

}  // namespace

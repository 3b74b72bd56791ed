/*
 * Puts questions through ShowMessageBox in three settings: with no window, with a recorder that
 * supplies answers, and inside a real window. In the last, the call does not return until the box
 * is answered, so a Player holding scripted steps must be created first; it inspects the box,
 * clicks or presses keys while the call runs. The final test nests such a box in a modal dialog.
 */
#include "platform/message_box.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <SDL.h>

#include <functional>
#include <map>

#include "platform/debug_output.h"
#include "platform/dialog.h"
#include "platform/message_box_ui.h"
#include "platform/text.h"
#include "platform/window.h"
#include "support/message_box_player.h"

namespace {

using platform::MessageBoxButtons;
using platform::MessageBoxIcon;
using platform::MessageBoxRequest;
using platform::MessageBoxResult;
using platform::MessageBoxView;

TEST(MessageBox, WithoutADisplayWritesTheDebugOutputAndAnswersTheUnshownAnswer) {
  platform::DebugCapture capture;
  EXPECT_EQ(platform::ShowMessageBox("Error", "File not found 'x'"), MessageBoxResult::Ok);
  // The last argument is the index of the default button, so 1 picks No.
  EXPECT_EQ(platform::ShowMessageBox("TAVOKA", "q", MessageBoxButtons::YesNo, MessageBoxIcon::Question, 1),
            MessageBoxResult::No);
  // A question whose default would change the game names the answer that does not.
  EXPECT_EQ(platform::ShowMessageBox({"c", "q", MessageBoxButtons::YesNo, MessageBoxIcon::None, 0,
                                      MessageBoxResult::No}),
            MessageBoxResult::No);
  EXPECT_NE(capture.Text().find("File not found 'x'"), std::string::npos);
}

TEST(MessageBox, TheRecorderAnswersInOrderThenWithTheDefault) {
  platform::MessageBoxRecorder boxes;
  boxes.QueueAnswer(MessageBoxResult::Cancel);
  EXPECT_EQ(platform::ShowMessageBox("c", "t", MessageBoxButtons::OkCancel), MessageBoxResult::Cancel);
  // The queued Cancel is used up by the first box, so this one gets its default, button 0, which
  // is Abort.
  EXPECT_EQ(platform::ShowMessageBox("c", "t", MessageBoxButtons::AbortRetryIgnore), MessageBoxResult::Abort);
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_EQ(boxes.Boxes()[1].buttons, MessageBoxButtons::AbortRetryIgnore);
}

using Player = support::MessageBoxPlayer;

// Gives each test a fresh window that has shown one frame and has no events waiting. If creation
// fails, the fatal assertion in SetUp keeps the test body from running.
class WindowMessageBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = platform::Window::Create("Velmaris・体験版", 800, 600);
    ASSERT_TRUE(window_);
    window_->ShowFrame();
    platform::WindowEvent event;
    while (window_->PollEvent(event)) {
    }
  }
  std::unique_ptr<platform::Window> window_;
};

TEST_F(WindowMessageBoxTest, OpensInsideTheWindowWithJapaneseGlyphs) {
  const std::string text = "終了してもよろしいですか？";
  // An ASSERT in the step below returns only from the lambda. This flag is set on its last line,
  // so it proves that the step ran to its end.
  bool checked = false;
  Player player({[&](const MessageBoxView& view) {
                      int width = 0, height = 0;
                      std::vector<std::uint32_t> frame = window_->CaptureFrame(width, height);
                      ASSERT_EQ(frame.size(), static_cast<std::size_t>(width) * height);
                      // The box lies inside the window, its text has ink, and every character
                      // of it has a glyph of its own in the font.
                      ASSERT_GT(view.text.width, 0);
                      EXPECT_GE(view.text.x, 0);
                      EXPECT_LE(view.text.x + view.text.width, width);
                      EXPECT_LE(view.buttons.back().area.y + view.buttons.back().area.height, height);
                      std::map<std::uint32_t, int> colours;
                      for (int y = view.text.y; y < view.text.y + view.text.height; ++y)
                        for (int x = view.text.x; x < view.text.x + view.text.width; ++x)
                          ++colours[frame[static_cast<std::size_t>(y) * width + x] & 0xFFFFFFu];
                      // An empty area would hold one colour; text with smoothed edges adds shades
                      // between ink and background. The mask above leaves out the top byte.
                      EXPECT_GT(colours.size(), 3u);
                      ImFont* font = ImGui::GetIO().Fonts->Fonts[0];
                      // ImGui reads UTF-8, so the code page 932 text is converted first. The added
                      // characters are the Japanese words for yes and no.
                      std::string utf8 = platform::Cp932ToUtf8(text + "はいいいえ");
                      for (const char* p = utf8.c_str(); *p;) {
                        unsigned int c = 0;
                        // The return value is the number of bytes read, which moves p on by one
                        // whole character.
                        p += ImTextCharFromUtf8(&c, p, nullptr);
                        // FindGlyph would hand back the fallback glyph for a missing character;
                        // this variant returns null.
                        EXPECT_NE(font->FindGlyphNoFallback(static_cast<ImWchar>(c)), nullptr) << std::hex << c;
                      }
                      checked = true;
                    },
                    Player::Click(MessageBoxResult::Yes)});
  EXPECT_EQ(platform::ShowMessageBox("終了", text, MessageBoxButtons::YesNo, MessageBoxIcon::Question, 1),
            MessageBoxResult::Yes);
  EXPECT_TRUE(checked);
}

TEST_F(WindowMessageBoxTest, AnswersByClickEnterAndEscape) {
  struct Case {
    const char* name;
    MessageBoxButtons buttons;
    int defaultButton;
    std::vector<Player::Step> steps;
    MessageBoxResult answer;
  };
  // In the Tab case the focus starts on No, the last button, and wraps round to Yes before Enter.
  // In the Abort/Retry/Ignore case the answer can be Ignore only if the box outlived Escape and
  // was still there for the click.
  const Case cases[] = {
      {"Enter takes the default", MessageBoxButtons::YesNo, 1, {Player::Key(SDL_SCANCODE_RETURN)}, MessageBoxResult::No},
      {"keypad Enter too", MessageBoxButtons::OkCancel, 0, {Player::Key(SDL_SCANCODE_KP_ENTER)}, MessageBoxResult::Ok},
      {"Escape is No", MessageBoxButtons::YesNo, 0, {Player::Key(SDL_SCANCODE_ESCAPE)}, MessageBoxResult::No},
      {"Escape is Cancel", MessageBoxButtons::OkCancel, 0, {Player::Key(SDL_SCANCODE_ESCAPE)}, MessageBoxResult::Cancel},
      {"Escape closes a lone OK", MessageBoxButtons::Ok, 0, {Player::Key(SDL_SCANCODE_ESCAPE)}, MessageBoxResult::Ok},
      {"Tab moves the focus", MessageBoxButtons::YesNo, 1, {Player::Key(SDL_SCANCODE_TAB), Player::Key(SDL_SCANCODE_RETURN)},
       MessageBoxResult::Yes},
      {"Escape does not end Abort/Retry/Ignore", MessageBoxButtons::AbortRetryIgnore, 0,
       {Player::Key(SDL_SCANCODE_ESCAPE), Player::Wait(), Player::Click(MessageBoxResult::Ignore)}, MessageBoxResult::Ignore},
      {"a click on No", MessageBoxButtons::YesNo, 0, {Player::Click(MessageBoxResult::No)}, MessageBoxResult::No},
      {"a click on Retry", MessageBoxButtons::AbortRetryIgnore, 0, {Player::Click(MessageBoxResult::Retry)},
       MessageBoxResult::Retry},
  };
  for (const Case& c : cases) {
    // Made anew for each case and before the box opens, so steps do not carry over from one case
    // to the next.
    Player player(c.steps);
    EXPECT_EQ(platform::ShowMessageBox("確認", "よろしいですか？", c.buttons, MessageBoxIcon::Warning, c.defaultButton),
              c.answer)
        << c.name;
  }
}

// A dialog's button may ask a question while the dialog's frame is being built; the dialog
// goes on with the answer.
TEST_F(WindowMessageBoxTest, ABoxFromInsideADialog) {
  Player player({Player::Click(MessageBoxResult::Yes)});
  int frames = 0;
  int result = platform::RunModalDialog(*window_, "セーブ", [&](platform::DialogUi& ui) {
    ui.Text("セーブしますか？");
    // The body runs once a frame, so the exact comparison asks the question only once. The answer
    // comes back within the same run of the body, which then ends the dialog with it: Yes gives 1.
    if (++frames == 3) {
      bool yes = platform::ShowMessageBox("上書き", "1番のデータに上書きしてもよろしいですか？",
                                          MessageBoxButtons::YesNo, MessageBoxIcon::Question) == MessageBoxResult::Yes;
      ui.End(yes ? 1 : 2);
    }
  });
  EXPECT_EQ(result, 1);
  EXPECT_GE(player.Frames(), 3);
  window_->ShowFrame();  // the window's UI goes on after the box
}

}  // namespace

#include <gtest/gtest.h>

#include "platform/debug_output.h"
#include "platform/message_box.h"

using platform::MessageBoxButtons;
using platform::MessageBoxResult;

TEST(MessageBox, WithoutADisplayWritesTheDebugOutputAndAnswersTheDefault) {
  platform::DebugCapture capture;
  EXPECT_EQ(platform::ShowMessageBox("Error", "File not found 'x'"), MessageBoxResult::Ok);
  EXPECT_EQ(platform::ShowMessageBox("TAVOKA", "q", MessageBoxButtons::YesNo, platform::MessageBoxIcon::Question, 1),
            MessageBoxResult::No);
  EXPECT_NE(capture.Text().find("File not found 'x'"), std::string::npos);
}

TEST(MessageBox, TheRecorderAnswersInOrderThenWithTheDefault) {
  platform::MessageBoxRecorder boxes;
  boxes.QueueAnswer(MessageBoxResult::Cancel);
  EXPECT_EQ(platform::ShowMessageBox("c", "t", MessageBoxButtons::OkCancel), MessageBoxResult::Cancel);
  EXPECT_EQ(platform::ShowMessageBox("c", "t", MessageBoxButtons::AbortRetryIgnore), MessageBoxResult::Abort);
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_EQ(boxes.Boxes()[1].buttons, MessageBoxButtons::AbortRetryIgnore);
}

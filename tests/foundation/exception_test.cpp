/*
 * Tests assertion boxes, the filling and throwing of ExceptionHandle, and debug output. A
 * MessageBoxRecorder stands in for the user: the answer is queued before Assert runs, and the
 * boxes shown are read afterwards. DebugCapture collects the debug text in the same way, so it has
 * to exist before the first output.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/exception.h"
#include "platform/debug_output.h"
#include "platform/message_box.h"

using platform::MessageBoxResult;

TEST(Assert, ShowsTheShortFormWithoutANoteAndGoesOnAfterIgnore) {
  platform::MessageBoxRecorder boxes;
  boxes.QueueAnswer(MessageBoxResult::Ignore);
  EXPECT_EQ(Assert("x > 0", "act", 12), 1);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].caption, "TAVOKA");
  EXPECT_EQ(boxes.Boxes()[0].text, "Assert(x > 0);\nFile act, line 12.");
  EXPECT_EQ(boxes.Boxes()[0].buttons, platform::MessageBoxButtons::AbortRetryIgnore);
  EXPECT_EQ(boxes.Boxes()[0].icon, platform::MessageBoxIcon::Error);
}

TEST(Assert, AppendsTheNoteAfterTwoBlanks) {
  platform::MessageBoxRecorder boxes;
  boxes.QueueAnswer(MessageBoxResult::Ignore);
  Assert("p", "misc", 3, "why");
  EXPECT_EQ(boxes.Boxes()[0].text, "Assert(p);\nFile misc, line 3.  why");
}

TEST(Assert, AbortThrowsAnErrorFromMiscLine55WithTheBoxText) {
  platform::MessageBoxRecorder boxes;
  boxes.QueueAnswer(MessageBoxResult::Abort);
  try {
    Assert("ok", "sound", 7);
    FAIL() << "Abort must throw";
  } catch (const ExceptionHandle& e) {
    EXPECT_STREQ(e.source, "misc");
    EXPECT_EQ(e.line, 55);
    EXPECT_EQ(e.type, 0);
    EXPECT_EQ(e.ptr, nullptr);
    EXPECT_STREQ(e.message, "Assert(ok);\nFile sound, line 7.");
  }
}

TEST(Assert, RetryWithoutADebuggerActsAsIgnore) {
  platform::MessageBoxRecorder boxes;
  boxes.QueueAnswer(MessageBoxResult::Retry);
  EXPECT_EQ(Assert("r", "misc", 1), 1);
}

TEST(ExceptionHandle, SetFormatsCopiesAndChains) {
  ExceptionHandle e, out;
  int marker = 0;
  // SetSource returns the handle so that Set can follow. Set fills out, including the source and
  // line held by e, and returns out.
  ExceptionHandle& result = e.SetSource("main", 345).Set(out, 1, &marker, "%s %d", "Quit", 7);
  EXPECT_EQ(&result, &out);
  EXPECT_STREQ(out.source, "main");
  EXPECT_EQ(out.line, 345);
  EXPECT_EQ(out.type, 1);
  EXPECT_EQ(out.ptr, &marker);
  EXPECT_STREQ(out.message, "Quit 7");
}

TEST(ExceptionHandle, FieldsHold255BytesAndLongerTextIsCutAtACharacterBoundary) {
  ExceptionHandle e, out;
  // 255 bytes is the longest text that fits whole, in the source as well as in the message.
  std::string exact(255, 'm');
  e.SetSource(exact.c_str(), 1).Set(out, 0, nullptr, "%s", exact.c_str());
  EXPECT_EQ(std::string(out.source), exact);
  EXPECT_EQ(std::string(out.message), exact);

  // A script error of 1,023 bytes whose double-byte character straddles the limit.
  std::string error = std::string(254, 'a') + "あ" + std::string(767, 'b');
  // 254 + 2 + 767 = 1023 holds only if the Japanese character takes two bytes. The limit of 255
  // would then keep just its first byte, so the cut falls back to 254.
  ASSERT_EQ(error.size(), 1023u);
  e.Set(out, 0, nullptr, "%s", error.c_str());
  EXPECT_EQ(std::string(out.message), std::string(254, 'a'));
}

TEST(ThrowException, ThrowsAFilledHandle) {
  try {
    // Control must leave through the exception; reaching the next line is a failure.
    ThrowException("act", 224, 0, nullptr, "MakeACT: Empty Memory!!");
    FAIL();
  } catch (const ExceptionHandle& e) {
    EXPECT_STREQ(e.source, "act");
    EXPECT_EQ(e.line, 224);
    EXPECT_STREQ(e.message, "MakeACT: Empty Memory!!");
  }
}

TEST(DebugPrintf, WritesTheWholeTextAndKeepsACopyCutAtACharacterBoundary) {
  platform::DebugCapture capture;
  // 31 bytes of frame and 95 of "x" put the first byte of "エ" at byte 126, so 127 would split it.
  std::string error = std::string(95, 'x') + "エラー" + std::string(900, 'y');
  DebugPrintf("%s(%d): Runtime Error: %s\n", "_start.txt", 12, error.c_str());
  std::string whole = "_start.txt(12): Runtime Error: " + error + "\n";
  // The output receives the whole text, while g_DebugText keeps only the 126 bytes before the
  // split character.
  EXPECT_EQ(capture.Text(), whole);
  EXPECT_EQ(std::string(g_DebugText), whole.substr(0, 126));
}

TEST(ReportAssert, WritesToTheDebugOutputAndLeavesTheSharedDebugTextAlone) {
  platform::DebugCapture capture;
  DebugPrintf("main thread\n");
  ReportAssert("lpWrite2 == NULL", "sound/stream", 359);  // the sound thread reports this one
  EXPECT_EQ(capture.Text(), "main thread\nAssertion failed: lpWrite2 == NULL, file sound/stream, line 359\n");
  // Still the text of the last DebugPrintf: a write from the sound thread could collide with the
  // main thread's use of this buffer.
  EXPECT_STREQ(g_DebugText, "main thread\n");
}

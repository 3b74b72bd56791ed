/*
 * Drives the save and load dialog through its methods, as button presses and list clicks would,
 * with slot files in the fixture's temporary folder. Slots are numbered from 1 and list rows from
 * 0, so slot 12 is row 11, and Result() gives a row, or -1 after cancelling. Questions to the
 * player go to a recorder, whose answer must be queued before the press that asks.
 */
#include "script/save_load_dialog.h"

#include <gtest/gtest.h>

#include "platform/message_box.h"
#include "save_fixture.h"
#include "script/save_slots.h"
#include "script/script_image.h"

namespace {

using platform::MessageBoxResult;

class SaveLoadDialogTest : public support::SaveFolderTest {
 protected:
  platform::MessageBoxRecorder boxes_;
};

TEST_F(SaveLoadDialogTest, ListLinesOfFilledAndEmptySlots) {
  ASSERT_EQ(SaveToSlot(12, "屋上にて"), 1);
  // The date is read back from the slot, so the expected line does not depend on the clock.
  SaveSlotHeader h{};
  ASSERT_EQ(ReadSaveHeader(12, &h), 1);
  std::string expected = FormatString(">12 %04d/%02d/%02d %02d:%02d:%02d %-30s ", h.year, h.month, h.day, h.hour,
                                      h.minute, h.second, "屋上にて");
  // The second argument is the selected row: its line starts with '>', the others with a space.
  EXPECT_EQ(SaveLoadDialog::SlotLine(12, 11), expected);
  EXPECT_EQ(SaveLoadDialog::SlotLine(12, -1), " " + expected.substr(1));
  EXPECT_EQ(SaveLoadDialog::SlotLine(3, -1), " 03 ----/--/-- --:--:-- --------------------");
  SaveLoadDialog dialog(SaveLoadDialog::kLoad, 11);
  ASSERT_EQ(dialog.Lines().size(), 99u);
  EXPECT_EQ(dialog.Lines()[11], expected);
  EXPECT_EQ(dialog.Selected(), 11);
  EXPECT_EQ(dialog.Comment(), "屋上にて");
  // 140 × 105 pixels of 4 bytes each, 58800 bytes in all.
  EXPECT_EQ(dialog.Thumbnail().size(), 140u * 105 * 4);
  EXPECT_EQ(dialog.Thumbnail()[0], 0xFF);  // blue, top-left
}

TEST_F(SaveLoadDialogTest, LoadingWithNoSavesOnlyCancels) {
  SaveLoadDialog dialog(SaveLoadDialog::kLoad, -1);
  EXPECT_EQ(dialog.Selected(), -1);
  // Row 4 is an empty slot, which cannot be loaded, changed or deleted.
  dialog.Select(4);
  EXPECT_FALSE(dialog.OkEnabled());
  EXPECT_FALSE(dialog.ModifyEnabled());
  EXPECT_FALSE(dialog.DeleteEnabled());
  EXPECT_TRUE(dialog.Thumbnail().empty());
  // The methods are called although the button is disabled: they have to refuse by themselves.
  dialog.PressOk();
  dialog.DoubleClick(4);
  EXPECT_FALSE(dialog.Ended());
  dialog.PressCancel();
  EXPECT_TRUE(dialog.Ended());
  EXPECT_EQ(dialog.Result(), -1);
}

TEST_F(SaveLoadDialogTest, OverwritingAsksNamingTheSlot) {
  ASSERT_EQ(SaveToSlot(5, "old"), 1);
  std::string before = support::ReadAll(Slot(5));
  SaveLoadDialog dialog(SaveLoadDialog::kSave, -1);
  dialog.Select(4);
  EXPECT_EQ(dialog.Comment(), "old");
  // Comment() returns a reference, so assigning to it stands for typing in the box.
  dialog.Comment() = "new";
  // After "No" the dialog stays open and the file keeps every byte; the same press answered "Yes"
  // then saves and ends with row 4.
  boxes_.QueueAnswer(MessageBoxResult::No);
  dialog.PressOk();
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_EQ(boxes_.Boxes()[0].caption, "上書き");
  EXPECT_EQ(boxes_.Boxes()[0].text, "5番のデータに上書きしてもよろしいですか？");
  EXPECT_FALSE(dialog.Ended());
  EXPECT_EQ(support::ReadAll(Slot(5)), before);
  boxes_.QueueAnswer(MessageBoxResult::Yes);
  dialog.PressOk();
  EXPECT_TRUE(dialog.Ended());
  EXPECT_EQ(dialog.Result(), 4);
  SaveSlotHeader h{};
  ReadSaveHeader(5, &h);
  EXPECT_STREQ(h.comment, "new");
}

TEST_F(SaveLoadDialogTest, EnterInTheCommentBoxStoresTheCommentWhenLoading) {
  ASSERT_EQ(SaveToSlot(2, "before"), 1);
  SaveLoadDialog dialog(SaveLoadDialog::kLoad, 1);
  // While the comment box has the focus, OK stores the comment instead of loading and hands the
  // focus back to the list.
  dialog.SetCommentFocus(true);
  dialog.Comment() = "これは三十バイトを超えるとても長いコメントです";
  dialog.PressOk();
  EXPECT_FALSE(dialog.Ended());
  SaveSlotHeader h{};
  ReadSaveHeader(2, &h);
  // The stored comment is cut at 30 bytes, not 30 characters.
  EXPECT_EQ(std::string(h.comment), std::string("これは三十バイトを超えるとても長いコメントです").substr(0, 30));
  dialog.PressOk();  // the list has the focus again: load
  EXPECT_TRUE(dialog.Ended());
  EXPECT_EQ(dialog.Result(), 1);
}

TEST_F(SaveLoadDialogTest, DeletingAsksAndRefillsWithoutASelection) {
  ASSERT_EQ(SaveToSlot(7, "x"), 1);
  SaveLoadDialog dialog(SaveLoadDialog::kLoad, 6);
  boxes_.QueueAnswer(MessageBoxResult::Yes);
  dialog.PressDelete();
  ASSERT_EQ(boxes_.Boxes().size(), 1u);
  EXPECT_EQ(boxes_.Boxes()[0].caption, "削除");
  EXPECT_EQ(boxes_.Boxes()[0].text, "7番のデータを削除してもよろしいですか？");
  EXPECT_FALSE(SaveSlotExists(7));
  // No row is selected after the deletion, yet the refilled line of slot 7 keeps its '>' mark.
  EXPECT_EQ(dialog.Selected(), -1);
  EXPECT_EQ(dialog.Lines()[6], ">07 ----/--/-- --:--:-- --------------------");
}

TEST_F(SaveLoadDialogTest, AThumbnailWithAnotherHeaderShowsTheEmptyArea) {
  ASSERT_EQ(SaveToSlot(1, ""), 1);
  std::string bytes = support::ReadAll(Slot(1));
  // Byte 64 is the low byte of the picture's width, normally 140. A thumbnail of another size is
  // not shown, but the slot can still be loaded.
  bytes[64] = 100;  // width 100
  std::ofstream(Slot(1), std::ios::binary) << bytes;
  SaveLoadDialog dialog(SaveLoadDialog::kLoad, 0);
  EXPECT_TRUE(dialog.Thumbnail().empty());
  EXPECT_TRUE(dialog.OkEnabled());
}

}  // namespace

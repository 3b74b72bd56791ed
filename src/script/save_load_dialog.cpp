/*
 * Keeps the state of the save and load dialog apart from its drawing. The window callback passes
 * list, edit and button events to the model, which reads and writes the slot files and ends itself
 * with a list index. List indexes run from 0 and slots from 1, so each file access adds one to the
 * selection. After a comment or a deletion is written, the list is read again from the files.
 */
#include "script/save_load_dialog.h"

#include <cstring>

#include "foundation/little_endian.h"
#include "app/shell_state.h"
#include "platform/dialog.h"
#include "platform/message_box.h"
#include "platform/text.h"
#include "script/game_state.h"
#include "script/save_slots.h"
#include "script/script_image.h"

namespace {

bool AskYesNo(const std::string& caption, const std::string& text) {
  return platform::ShowMessageBox(caption, text, platform::MessageBoxButtons::YesNo,
                                  platform::MessageBoxIcon::Question) == platform::MessageBoxResult::Yes;
}

// Cut at a character boundary, so a multi-byte character is never split at the 30-byte limit.
std::string BoundedComment(const std::string& text) {
  return text.substr(0, platform::CharBoundaryPrefix(text, kDialogCommentBytes));
}

// A slot's thumbnail block top row first, when its header is the one a save writes.
std::vector<std::uint8_t> ThumbnailPixels(const std::vector<std::uint8_t>& block) {
  const std::uint8_t* h = block.data();
  // Only a 40-byte header for an uncompressed 140×105 picture at 32 bits passes. A block of zeros,
  // as saved when there was no picture, fails at the first test and gives an empty result.
  if (GetU32(h) != 40 || static_cast<std::int32_t>(GetU32(h + 4)) != kThumbnailWidth ||
      static_cast<std::int32_t>(GetU32(h + 8)) != kThumbnailHeight || GetU16(h + 14) != 32 || GetU32(h + 16) != 0)
    return {};
  constexpr std::size_t kRow = kThumbnailWidth * 4;
  std::vector<std::uint8_t> pixels(kRow * kThumbnailHeight);
  // The stored rows run bottom-up, so they are copied in reverse: row 0 comes from stored row 104
  // and row 104 from stored row 0.
  for (int y = 0; y < kThumbnailHeight; ++y)
    std::memcpy(pixels.data() + y * kRow, h + 40 + (kThumbnailHeight - 1 - y) * kRow, kRow);
  return pixels;
}

}  // namespace

SaveLoadDialog::SaveLoadDialog(int mode, int cursor) : mode_(mode), cursor_(cursor) {
  Fill();
  // A cursor outside 0 to 98 selects nothing instead of being moved to the nearest slot.
  selected_ = cursor >= 0 && cursor < kSaveSlotCount ? cursor : -1;
  FollowSelection();
  commentFocused_ = false;
}

const std::string& SaveLoadDialog::Title() const {
  static const std::string kSaveTitle = "セーブ", kLoadTitle = "ロード";
  return mode_ == kSave ? kSaveTitle : kLoadTitle;
}

const std::string& SaveLoadDialog::OkLabel() const {
  static const std::string kSaveLabel = "セーブ", kOk = "&OK";
  return mode_ == kSave ? kSaveLabel : kOk;
}

std::string SaveLoadDialog::SlotLine(int slot, int cursor) {
  // The cursor is a list index: cursor 0 marks slot 1.
  char flag = slot - 1 == cursor ? '>' : ' ';
  SaveSlotHeader header{};
  if (!ReadSaveHeader(slot, &header))
    return FormatString("%c%02d ----/--/-- --:--:-- --------------------", flag, slot);
  return FormatString("%c%02d %04d/%02d/%02d %02d:%02d:%02d %-30s ", flag, slot, header.year, header.month,
                      header.day, header.hour, header.minute, header.second, header.comment);
}

void SaveLoadDialog::Fill() {
  lines_.clear();
  for (int slot = 1; slot <= kSaveSlotCount; ++slot) lines_.push_back(SlotLine(slot, cursor_));
}

// Reads the header and thumbnail of the selected slot in one go. With no selection it returns at
// once, so the comment, thumbnail and button states stay as they were.
void SaveLoadDialog::FollowSelection() {
  if (selected_ < 0) return;
  int slot = selected_ + 1;
  SaveSlotHeader header{};
  std::vector<std::uint8_t> block(kSaveThumbnailBytes);
  bool exists = ReadSaveThumbnail(slot, block.data(), &header) != 0;
  // Only load mode ties the buttons to the slot; an empty slot must stay open to saving.
  if (mode_ == kLoad) okEnabled_ = modifyEnabled_ = deleteEnabled_ = exists;
  comment_ = exists ? BoundedComment(header.comment) : std::string();
  thumbnail_ = exists ? ThumbnailPixels(block) : std::vector<std::uint8_t>();
}

void SaveLoadDialog::Select(int index) {
  selected_ = index >= 0 && index < kSaveSlotCount ? index : -1;
  FollowSelection();
}

void SaveLoadDialog::DoubleClick(int index) {
  if (mode_ != kLoad) return;
  Select(index);
  if (selected_ >= 0 && SaveSlotExists(selected_ + 1)) End(selected_);
}

void SaveLoadDialog::PressOk() {
  if (selected_ < 0) return;
  int slot = selected_ + 1;
  if (mode_ == kSave) {
    // Only an occupied slot asks first. Answering no, or a failed save, returns without End, so
    // the dialog stays up with the comment as typed.
    if (SaveSlotExists(slot) &&
        !AskYesNo("上書き", FormatString("%d番のデータに上書きしてもよろしいですか？", slot)))
      return;
    if (!SaveToSlot(slot, BoundedComment(comment_).c_str())) {
      platform::ShowMessageBox("エラー", FormatString("%d番にセーブできませんでした。", slot),
                               platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Error);
      return;
    }
    End(selected_);
    return;
  }
  if (commentFocused_) {  // Enter in the comment box stores the comment
    PressModify();
    // Cleared so that a further OK loads the slot, unless the focus is reported again before it.
    commentFocused_ = false;
    return;
  }
  if (SaveSlotExists(slot)) End(selected_);
}

void SaveLoadDialog::PressModify() {
  if (selected_ < 0 || !ModifyEnabled()) return;
  SetSaveComment(selected_ + 1, BoundedComment(comment_).c_str());
  // The list line and then the comment box are read back from the file, so they show what was
  // really stored.
  Fill();
  FollowSelection();
}

void SaveLoadDialog::PressDelete() {
  if (selected_ < 0 || !SaveSlotExists(selected_ + 1)) return;
  int slot = selected_ + 1;
  if (!AskYesNo("削除", FormatString("%d番のデータを削除してもよろしいですか？", slot))) return;
  DeleteSaveSlot(slot);
  Fill();
  // With -1 here, OK, correct and delete do nothing until a line is selected again.
  selected_ = -1;  // the refilled list has no selection; the box and thumbnail stay
}

void SaveLoadDialog::SetCommentFocus(bool focused) {
  if (mode_ == kLoad) commentFocused_ = focused;
}

int OpenSaveLoadDialog(int mode) {
  if (!g_Window) return -1;
  SaveLoadDialog dialog(mode, g_SystemData.saveCursor);
  // The order in the callback matters: the selection is applied before the double click and the
  // edit focus before Enter, so that Enter in load mode stores the comment instead of loading. The
  // end is tested last, which lets any control above close the dialog in the same pass.
  int result = platform::RunModalDialog(*g_Window, dialog.Title(), [&dialog](platform::DialogUi& ui) {
    ui.Text("スロット 更新日時            コメント");
    int selected = dialog.Selected();
    bool doubleClicked = false;
    if (ui.ListBox("##slots", dialog.Lines(), selected, 14, &doubleClicked)) dialog.Select(selected);
    if (doubleClicked) dialog.DoubleClick(selected);
    ui.Image(dialog.Thumbnail(), kThumbnailWidth, kThumbnailHeight);
    ui.Text("コメント入力");
    platform::EditState edit;
    ui.Edit("##comment", dialog.Comment(), kDialogCommentBytes, &edit);
    dialog.SetCommentFocus(edit.focused);
    if (edit.entered) dialog.PressOk();  // Enter presses the default button
    if (dialog.HasModifyButton()) {
      ui.SameLine();
      if (ui.Button("修正", dialog.ModifyEnabled())) dialog.PressModify();
    }
    if (ui.Button(dialog.OkLabel(), dialog.OkEnabled())) dialog.PressOk();
    ui.SameLine();
    if (ui.Button("削除(&D)", dialog.DeleteEnabled())) dialog.PressDelete();
    ui.SameLine();
    if (ui.Button("ｷｬﾝｾﾙ")) dialog.PressCancel();
    if (dialog.Ended()) ui.End(dialog.Result());
  });
  // Loading or cancelling leaves the save cursor where it was.
  if (mode == SaveLoadDialog::kSave && result != -1) g_SystemData.saveCursor = result;
  return result;
}

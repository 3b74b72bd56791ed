// The save and load dialog: the 99 slots with their time and comment, the selected slot's
// thumbnail, a comment box, overwrite, delete and (when loading) correcting a stored comment.
// SaveLoadDialog is the dialog's model, driven by the drawing in a window or by tests;
// OpenSaveLoadDialog runs it modally over the game window. Its result is the chosen list index.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "script/dialog_model.h"

inline constexpr int kSaveSlotCount = 99;
inline constexpr std::size_t kDialogCommentBytes = 30;

class SaveLoadDialog : public DialogModel {
 public:
  enum Mode { kSave = 0, kLoad = 1 };

  // Fills the list, selects the cursor (-1: nothing) and follows the selection.
  SaveLoadDialog(int mode, int cursor);

  // The controls.
  void Select(int index);          // a click on a line (-1: none)
  void DoubleClick(int index);     // load mode: OK on an existing slot
  void PressOk();                  // "セーブ" in save mode, "&OK" in load mode
  void PressModify();              // "修正" (load mode)
  void PressDelete();              // "削除(&D)"
  void SetCommentFocus(bool focused);

  int mode() const { return mode_; }
  const std::string& Title() const;
  const std::string& OkLabel() const;
  const std::vector<std::string>& Lines() const { return lines_; }
  int Selected() const { return selected_; }
  std::string& Comment() { return comment_; }  // the comment box, at most 30 bytes
  bool OkEnabled() const { return okEnabled_; }
  bool ModifyEnabled() const { return mode_ == kLoad && modifyEnabled_; }
  bool DeleteEnabled() const { return deleteEnabled_; }
  bool HasModifyButton() const { return mode_ == kLoad; }
  // The thumbnail's 140×105 pixels (B, G, R, x), top row first; empty for the grey area.
  const std::vector<std::uint8_t>& Thumbnail() const { return thumbnail_; }

  // The list line of slot n: ">" for the cursor, then its number, time and comment, or dashes.
  static std::string SlotLine(int slot, int cursor);

 private:
  void Fill();
  void FollowSelection();
  int mode_;
  int cursor_;
  std::vector<std::string> lines_;
  int selected_ = -1;
  std::string comment_;
  bool commentFocused_ = false;
  bool okEnabled_ = true, modifyEnabled_ = true, deleteEnabled_ = true;
  std::vector<std::uint8_t> thumbnail_;
};

// Runs the dialog over the game window and returns the chosen list index or -1; a save that was
// made moves the save cursor of g_SystemData there.
int OpenSaveLoadDialog(int mode);

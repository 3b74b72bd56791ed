// Modal dialogs drawn with Dear ImGui over the last picture, run as a nested loop until the
// dialog ends. Every label and edit is CP932; edited text without a CP932 form is refused.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform {

class Window;

class DialogUi {
 public:
  void Text(const std::string& text);
  bool Button(const std::string& label);
  bool Combo(const std::string& label, const std::vector<std::string>& items, int& index);
  bool ListBox(const std::string& label, const std::vector<std::string>& items, int& index, int visibleRows);
  bool Radio(const std::string& label, int& value, int choice);
  bool Check(const std::string& label, bool& value);
  bool TrackBar(const std::string& label, int& value, int min, int max);
  // At most byteLimit CP932 bytes.
  bool Edit(const std::string& label, std::string& text, std::size_t byteLimit);
  bool UpDown(const std::string& label, int& value, int min, int max);
  void SameLine();
  // Ends the dialog with result after this frame.
  void End(int result);

  bool Ended() const { return ended_; }
  int Result() const { return result_; }

 private:
  bool ended_ = false;
  int result_ = 0;
};

// Runs the dialog captioned title until body calls End (or the dialog's close box gives
// cancelResult); returns the result. Activation and repaint events that arrive meanwhile are
// kept for the shell; the others go to the dialog.
int RunModalDialog(Window& window, const std::string& title, const std::function<void(DialogUi&)>& body,
                   int cancelResult = -1);

}  // namespace platform

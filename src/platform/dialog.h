// Modal dialogs drawn with Dear ImGui over the last picture, run as a nested loop until the
// dialog ends. Every label and edit is CP932; edited text without a CP932 form is refused.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct SDL_Texture;

namespace platform {

class Window;

// What an edit did in this frame beyond changing its text.
struct EditState {
  bool focused = false;  // it has the keyboard focus
  bool entered = false;  // Enter was pressed in it
};

class DialogUi {
 public:
  DialogUi() = default;
  ~DialogUi();
  DialogUi(const DialogUi&) = delete;
  DialogUi& operator=(const DialogUi&) = delete;

  void Text(const std::string& text);
  bool Button(const std::string& label);
  // A greyed button is drawn and never pressed.
  bool Button(const std::string& label, bool enabled);
  bool Combo(const std::string& label, const std::vector<std::string>& items, int& index);
  // doubleClicked, when given, tells whether a line was double-clicked (it is then selected).
  bool ListBox(const std::string& label, const std::vector<std::string>& items, int& index, int visibleRows,
               bool* doubleClicked = nullptr);
  bool Radio(const std::string& label, int& value, int choice);
  bool Check(const std::string& label, bool& value);
  bool TrackBar(const std::string& label, int& value, int min, int max);
  // At most byteLimit CP932 bytes.
  bool Edit(const std::string& label, std::string& text, std::size_t byteLimit, EditState* state = nullptr);
  // A width × height picture of blue, green, red, x pixels, top row first, framed in black; an
  // empty one is the grey area.
  void Image(const std::vector<std::uint8_t>& bgrx, int width, int height);
  bool UpDown(const std::string& label, int& value, int min, int max);
  void SameLine();
  // Ends the dialog with result after this frame.
  void End(int result);
  // Runs action after this frame is drawn: for what opens another dialog.
  void Later(std::function<void()> action) { later_.push_back(std::move(action)); }

  bool Ended() const { return ended_; }
  int Result() const { return result_; }

 private:
  friend int RunModalDialog(Window&, const std::string&, const std::function<void(DialogUi&)>&, int);

  bool ended_ = false;
  int result_ = 0;
  std::vector<std::function<void()>> later_;
  Window* window_ = nullptr;
  SDL_Texture* image_ = nullptr;
  int imageWidth_ = 0, imageHeight_ = 0;
  std::vector<std::uint8_t> imagePixels_;  // what image_ holds
};

// Runs the dialog captioned title until body calls End (or the dialog's close box gives
// cancelResult); returns the result. Activation and repaint events that arrive meanwhile are
// kept for the shell; the others go to the dialog.
int RunModalDialog(Window& window, const std::string& title, const std::function<void(DialogUi&)>& body,
                   int cancelResult = -1);

// Test seam: called in every frame of every modal dialog after its body, with the dialog's
// title (CP932); it may end the dialog. An empty function removes it.
void SetDialogObserver(std::function<void(const std::string& title, DialogUi& ui)> observer);

}  // namespace platform

// Modal message boxes. The game window draws them inside itself while it exists; before the
// window exists, after it is gone, or when it cannot show one, SDL's own box is used; with no
// display at all the box goes to the debug output and takes its unshown answer. Tests install
// a hook that records every box and answers it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class MessageBoxButtons { Ok, OkCancel, YesNo, AbortRetryIgnore };
enum class MessageBoxIcon { None, Error, Warning, Information, Question };
enum class MessageBoxResult { Ok, Cancel, Yes, No, Abort, Retry, Ignore };

struct MessageBoxRequest {
  std::string caption;  // CP932
  std::string text;     // CP932
  MessageBoxButtons buttons = MessageBoxButtons::Ok;
  MessageBoxIcon icon = MessageBoxIcon::None;
  int defaultButton = 0;  // index into the button set
  // The answer when no box can be shown at all; unset, the default button's. A question whose
  // default would change the game names the answer that leaves it as it is.
  std::optional<MessageBoxResult> unshownAnswer;
};

// The buttons of a set, in the order they are shown.
std::vector<MessageBoxResult> ButtonsOf(MessageBoxButtons buttons);
// The default button's index, the first when the request's is out of range.
int DefaultButtonIndex(const MessageBoxRequest& request);
// What Escape and the box's close button answer: Cancel or No, OK for a lone OK button;
// nothing for Abort/Retry/Ignore.
std::optional<MessageBoxResult> EscapeAnswer(MessageBoxButtons buttons);
// The button's caption (CP932).
const char* ButtonLabel(MessageBoxResult button);

MessageBoxResult ShowMessageBox(const MessageBoxRequest& request);
MessageBoxResult ShowMessageBox(const std::string& caption, const std::string& text,
                                MessageBoxButtons buttons = MessageBoxButtons::Ok,
                                MessageBoxIcon icon = MessageBoxIcon::None, int defaultButton = 0);

// Shows a box and gives its answer, or nullopt when it cannot show one.
using MessageBoxPresenter = std::function<std::optional<MessageBoxResult>(const MessageBoxRequest&)>;

// The game window's own box; returns the previous one.
MessageBoxPresenter SetWindowMessageBoxPresenter(MessageBoxPresenter presenter);

// Test hook: while it lives every box is recorded and answered by the queued answers (then the
// default), and nothing is shown.
class MessageBoxRecorder {
 public:
  MessageBoxRecorder();
  ~MessageBoxRecorder();
  MessageBoxRecorder(const MessageBoxRecorder&) = delete;
  MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

  void QueueAnswer(MessageBoxResult answer) { answers_.push_back(answer); }
  const std::vector<MessageBoxRequest>& Boxes() const { return boxes_; }

 private:
  std::vector<MessageBoxRequest> boxes_;
  std::vector<MessageBoxResult> answers_;
  MessageBoxPresenter previousHook_;
};

}  // namespace platform

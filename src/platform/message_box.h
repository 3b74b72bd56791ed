// Modal message boxes. The window installs the real presenter; tests install a hook that
// records the box and answers it; with neither, the box goes to the debug output and the
// default button answers.
#pragma once

#include <functional>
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
};

// The buttons of a set, in the order they are shown.
std::vector<MessageBoxResult> ButtonsOf(MessageBoxButtons buttons);

MessageBoxResult ShowMessageBox(const MessageBoxRequest& request);
MessageBoxResult ShowMessageBox(const std::string& caption, const std::string& text,
                                MessageBoxButtons buttons = MessageBoxButtons::Ok,
                                MessageBoxIcon icon = MessageBoxIcon::None, int defaultButton = 0);

using MessageBoxPresenter = std::function<MessageBoxResult(const MessageBoxRequest&)>;

// The real presenter (an SDL box over the game window); returns the previous one.
MessageBoxPresenter SetMessageBoxPresenter(MessageBoxPresenter presenter);

// Test hook: every box is recorded and answered by the queued answers (then the default).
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
  MessageBoxPresenter previousPresenter_;
};

}  // namespace platform

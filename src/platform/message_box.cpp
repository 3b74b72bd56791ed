#include "platform/message_box.h"

#include "platform/debug_output.h"

namespace platform {

namespace {

MessageBoxPresenter& Presenter() {
  static MessageBoxPresenter presenter;
  return presenter;
}

MessageBoxResult DefaultAnswer(const MessageBoxRequest& request) {
  std::vector<MessageBoxResult> buttons = ButtonsOf(request.buttons);
  int index = request.defaultButton;
  if (index < 0 || index >= static_cast<int>(buttons.size())) index = 0;
  return buttons[index];
}

}  // namespace

std::vector<MessageBoxResult> ButtonsOf(MessageBoxButtons buttons) {
  switch (buttons) {
    case MessageBoxButtons::Ok: return {MessageBoxResult::Ok};
    case MessageBoxButtons::OkCancel: return {MessageBoxResult::Ok, MessageBoxResult::Cancel};
    case MessageBoxButtons::YesNo: return {MessageBoxResult::Yes, MessageBoxResult::No};
    case MessageBoxButtons::AbortRetryIgnore:
      return {MessageBoxResult::Abort, MessageBoxResult::Retry, MessageBoxResult::Ignore};
  }
  return {MessageBoxResult::Ok};
}

MessageBoxResult ShowMessageBox(const MessageBoxRequest& request) {
  if (Presenter()) return Presenter()(request);
  std::string line = "[" + request.caption + "] " + request.text + "\n";
  DebugOutput(line.c_str());
  return DefaultAnswer(request);
}

MessageBoxResult ShowMessageBox(const std::string& caption, const std::string& text, MessageBoxButtons buttons,
                                MessageBoxIcon icon, int defaultButton) {
  return ShowMessageBox(MessageBoxRequest{caption, text, buttons, icon, defaultButton});
}

MessageBoxPresenter SetMessageBoxPresenter(MessageBoxPresenter presenter) {
  MessageBoxPresenter previous = std::move(Presenter());
  Presenter() = std::move(presenter);
  return previous;
}

MessageBoxRecorder::MessageBoxRecorder() {
  previousPresenter_ = SetMessageBoxPresenter([this](const MessageBoxRequest& request) {
    boxes_.push_back(request);
    if (!answers_.empty()) {
      MessageBoxResult answer = answers_.front();
      answers_.erase(answers_.begin());
      return answer;
    }
    return DefaultAnswer(request);
  });
}

MessageBoxRecorder::~MessageBoxRecorder() { SetMessageBoxPresenter(std::move(previousPresenter_)); }

}  // namespace platform

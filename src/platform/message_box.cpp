/*
 * Asks the user a question through the first route that can answer: the installed hook, the
 * window's presenter, SDL's box, and last the debug output with a preset answer. ShowMessageBox
 * always returns a result, because a route that cannot show the box gives nullopt and the next one
 * is tried. The hook and the presenter are process-wide slots without a lock. The button set
 * decides the order of answers, and each route turns a position in that order back into a result.
 */
#include "platform/message_box.h"

#include <SDL.h>

#include "platform/debug_output.h"
#include "platform/text.h"

namespace platform {

namespace {

MessageBoxPresenter& WindowPresenter() {
  static MessageBoxPresenter presenter;
  return presenter;
}

// Empty unless a recorder is alive.
MessageBoxPresenter& Hook() {
  static MessageBoxPresenter hook;
  return hook;
}

// SDL's dummy and offscreen drivers have no display to show a box on.
bool HaveDisplay() {
  // Before video starts the environment variable tells which driver is asked for; when it is
  // unset, a display is assumed.
  const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : SDL_getenv("SDL_VIDEODRIVER");
  return !driver || (SDL_strcasecmp(driver, "dummy") != 0 && SDL_strcasecmp(driver, "offscreen") != 0);
}

std::optional<MessageBoxResult> ShowSdlMessageBox(const MessageBoxRequest& request) {
  if (!HaveDisplay()) return std::nullopt;
  std::vector<MessageBoxResult> results = ButtonsOf(request.buttons);
  std::optional<MessageBoxResult> escape = EscapeAnswer(request.buttons);
  int defaultIndex = DefaultButtonIndex(request);
  std::vector<std::string> labels;
  // The labels are all built before any c_str() is taken, since a growing vector could move the
  // strings and leave the button data with dangling pointers.
  for (MessageBoxResult result : results) labels.push_back(Cp932ToUtf8(ButtonLabel(result)));
  std::vector<SDL_MessageBoxButtonData> buttons;
  for (std::size_t i = 0; i < results.size(); ++i) {
    Uint32 flags = 0;
    if (static_cast<int>(i) == defaultIndex) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (escape == results[i]) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    // The button id is its index in results, which lets the chosen id be looked up directly.
    buttons.push_back(SDL_MessageBoxButtonData{flags, static_cast<int>(i), labels[i].c_str()});
  }
  Uint32 flags = request.icon == MessageBoxIcon::Error     ? SDL_MESSAGEBOX_ERROR
                 : request.icon == MessageBoxIcon::Warning ? SDL_MESSAGEBOX_WARNING
                 : request.icon == MessageBoxIcon::None    ? 0
                                                           : SDL_MESSAGEBOX_INFORMATION;
  std::string caption = Cp932ToUtf8(request.caption), text = Cp932ToUtf8(request.text);
  SDL_MessageBoxData data{flags, nullptr, caption.c_str(), text.c_str(), static_cast<int>(buttons.size()),
                          buttons.data(), nullptr};
  int chosen = -1;
  // A failed call, or a box closed without an index from the set, counts as not shown, so the
  // caller goes on to the fallback answer.
  if (SDL_ShowMessageBox(&data, &chosen) != 0 || chosen < 0 || chosen >= static_cast<int>(results.size()))
    return std::nullopt;
  return results[chosen];
}

MessageBoxResult DefaultAnswer(const MessageBoxRequest& request) {
  return ButtonsOf(request.buttons)[DefaultButtonIndex(request)];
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

int DefaultButtonIndex(const MessageBoxRequest& request) {
  int count = static_cast<int>(ButtonsOf(request.buttons).size());
  // With OkCancel, 1 picks Cancel, while 2 or -1 falls back to 0, OK. Every set has at least one
  // button, so the index is valid for indexing ButtonsOf.
  return request.defaultButton >= 0 && request.defaultButton < count ? request.defaultButton : 0;
}

std::optional<MessageBoxResult> EscapeAnswer(MessageBoxButtons buttons) {
  switch (buttons) {
    case MessageBoxButtons::Ok: return MessageBoxResult::Ok;
    case MessageBoxButtons::OkCancel: return MessageBoxResult::Cancel;
    case MessageBoxButtons::YesNo: return MessageBoxResult::No;
    case MessageBoxButtons::AbortRetryIgnore: return std::nullopt;
  }
  return std::nullopt;
}

const char* ButtonLabel(MessageBoxResult button) {
  // Indexed by the enum's value, so the order must follow MessageBoxResult.
  static const char* const kLabels[] = {"OK", "キャンセル", "はい", "いいえ", "中止", "再試行", "無視"};
  return kLabels[static_cast<int>(button)];
}

MessageBoxResult ShowMessageBox(const MessageBoxRequest& request) {
  // The result is dereferenced unchecked, so a hook must give an answer each time, as the
  // recorder's does.
  if (Hook()) return *Hook()(request);
  if (WindowPresenter())
    if (std::optional<MessageBoxResult> answer = WindowPresenter()(request)) return *answer;
  if (std::optional<MessageBoxResult> answer = ShowSdlMessageBox(request)) return *answer;
  std::string line = "[" + request.caption + "] " + request.text + "\n";
  DebugOutput(line.c_str());
  // An answer named by the request wins over the default button's.
  return request.unshownAnswer.value_or(DefaultAnswer(request));
}

MessageBoxResult ShowMessageBox(const std::string& caption, const std::string& text, MessageBoxButtons buttons,
                                MessageBoxIcon icon, int defaultButton) {
  return ShowMessageBox(MessageBoxRequest{caption, text, buttons, icon, defaultButton, std::nullopt});
}

MessageBoxPresenter SetWindowMessageBoxPresenter(MessageBoxPresenter presenter) {
  MessageBoxPresenter previous = std::move(WindowPresenter());
  // The slot is overwritten straight after being moved from; an empty presenter sends later boxes
  // on to SDL.
  WindowPresenter() = std::move(presenter);
  return previous;
}

MessageBoxRecorder::MessageBoxRecorder() {
  previousHook_ = std::move(Hook());
  // The hook keeps a pointer to this recorder, which is why it cannot be copied. Queued answers
  // are used in the order they were added, one per box.
  Hook() = [this](const MessageBoxRequest& request) -> std::optional<MessageBoxResult> {
    boxes_.push_back(request);
    if (!answers_.empty()) {
      MessageBoxResult answer = answers_.front();
      answers_.erase(answers_.begin());
      return answer;
    }
    return DefaultAnswer(request);
  };
}

// Puts back the hook found at construction, so nested recorders must end in reverse order.
MessageBoxRecorder::~MessageBoxRecorder() { Hook() = std::move(previousHook_); }

}  // namespace platform

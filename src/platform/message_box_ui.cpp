/*
 * Runs a modal box inside the game window, in its own loop, until the user answers. Each turn
 * first drains the window's events, where keys move the focus or answer, then draws one frame in
 * which a click on a button or the close button can answer. Both paths set the same answer, which
 * ends the loop. The layout of each frame is kept in a view that is passed to an observer, if one
 * is set. Events the box does not own are held back and posted again at the end.
 */
#include "platform/message_box_ui.h"

#include <imgui.h>

#include <algorithm>

#include "platform/input.h"
#include "platform/pacing.h"
#include "platform/text.h"
#include "platform/ui_glyphs.h"
#include "platform/window.h"

namespace platform {

namespace {

constexpr float kIconSize = 32.0f;
constexpr float kButtonWidth = 88.0f;

std::function<void(const MessageBoxView&)>& Observer() {
  static std::function<void(const MessageBoxView&)> observer;
  return observer;
}

// Turns two corners into a position and size in whole pixels, dropping fractions.
MessageBoxView::Area AreaOf(ImVec2 min, ImVec2 max) {
  return {static_cast<int>(min.x), static_cast<int>(min.y), static_cast<int>(max.x - min.x),
          static_cast<int>(max.y - min.y)};
}

// The icon as a coloured sign in a square of kIconSize at the cursor.
void DrawIcon(MessageBoxIcon icon) {
  ImVec2 corner = ImGui::GetCursorScreenPos();
  // Reserves the square in the layout; the draw list calls below take up no room themselves, so
  // without it the text would sit on the icon.
  ImGui::Dummy(ImVec2(kIconSize, kIconSize));
  ImDrawList* draw = ImGui::GetWindowDrawList();
  ImVec2 centre(corner.x + kIconSize / 2, corner.y + kIconSize / 2);
  float r = kIconSize / 2 - 1;
  const ImU32 white = IM_COL32(255, 255, 255, 255);
  auto sign = [&](const char* text, ImU32 colour) {
    ImVec2 size = ImGui::CalcTextSize(text);
    // Centres the text on the circle; the warning sign goes 4 lower, where the triangle is wider.
    draw->AddText(ImVec2(centre.x - size.x / 2, centre.y - size.y / 2 + (icon == MessageBoxIcon::Warning ? 4 : 0)),
                  colour, text);
  };
  switch (icon) {
    case MessageBoxIcon::Error: {
      draw->AddCircleFilled(centre, r, IM_COL32(200, 30, 30, 255));
      float d = r * 0.45f;
      draw->AddLine(ImVec2(centre.x - d, centre.y - d), ImVec2(centre.x + d, centre.y + d), white, 3.0f);
      draw->AddLine(ImVec2(centre.x - d, centre.y + d), ImVec2(centre.x + d, centre.y - d), white, 3.0f);
      break;
    }
    case MessageBoxIcon::Warning:
      draw->AddTriangleFilled(ImVec2(centre.x, corner.y + 1), ImVec2(corner.x + 1, corner.y + kIconSize - 1),
                              ImVec2(corner.x + kIconSize - 1, corner.y + kIconSize - 1), IM_COL32(240, 190, 20, 255));
      sign("!", IM_COL32(0, 0, 0, 255));
      break;
    case MessageBoxIcon::Information:
      draw->AddCircleFilled(centre, r, IM_COL32(30, 90, 200, 255));
      sign("i", white);
      break;
    case MessageBoxIcon::Question:
      draw->AddCircleFilled(centre, r, IM_COL32(30, 90, 200, 255));
      sign("?", white);
      break;
    case MessageBoxIcon::None: break;
  }
}

}  // namespace

void SetMessageBoxObserver(std::function<void(const MessageBoxView&)> observer) { Observer() = std::move(observer); }

std::optional<MessageBoxResult> RunWindowMessageBox(Window& window, const MessageBoxRequest& request) {
  // Nullopt lets ShowMessageBox go on to SDL's box.
  if (!window.CanShowMessageBox()) return std::nullopt;
  Window::MessageBoxScope scope(window);

  const std::vector<MessageBoxResult> results = ButtonsOf(request.buttons);
  const int count = static_cast<int>(results.size());
  const std::optional<MessageBoxResult> escape = EscapeAnswer(request.buttons);
  std::vector<std::string> labels;
  for (MessageBoxResult result : results) labels.push_back(UiText(ButtonLabel(result)));
  // ImGui hides what follows "##" but counts it in the popup's id. OpenPopup and BeginPopupModal
  // must be given this same string.
  const std::string caption = UiText(request.caption) + "##message box";
  const std::string text = UiText(request.text);

  MessageBoxView view{&request, {}, {}, DefaultButtonIndex(request), 0};
  std::optional<MessageBoxResult> answer;
  std::vector<WindowEvent> kept;
  FramePacer pacer;
  bool first = true;
  while (!answer) {
    WindowEvent event;
    // Stops at the first answer, leaving later events unpolled.
    while (!answer && window.PollEvent(event)) {
      using Type = WindowEvent::Type;
      // These are set aside, not lost, while the box is up; other events are used up here, whether
      // or not they do anything.
      if (event.type == Type::Activate || event.type == Type::Deactivate || event.type == Type::Repaint) {
        kept.push_back(event);
      } else if (event.type == Type::KeyDown) {
        switch (event.value) {
          case dik::kReturn:
          case dik::kNumpadEnter: answer = results[view.focus]; break;
          // Abort/Retry/Ignore has no escape answer, so the key leaves answer empty and the box
          // stays.
          case dik::kEscape: answer = escape; break;
          case dik::kTab:
          case dik::kRight: view.focus = (view.focus + 1) % count; break;
          // Adding count first keeps the value from going negative: with 3 buttons and focus 0, (0
          // + 3 - 1) % 3 = 2, the last one.
          case dik::kLeft: view.focus = (view.focus + count - 1) % count; break;
          default: break;
        }
      }
    }
    if (answer) break;

    window.ShowMessageBoxFrame([&] {
      // Opened once only, inside a frame, as ImGui needs one to open a popup.
      if (first) ImGui::OpenPopup(caption.c_str());
      first = false;
      ImVec2 centre = ImGui::GetMainViewport()->GetCenter();
      ImGui::SetNextWindowPos(centre, ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
      bool open = true;
      // A null pointer leaves out the close button, so a box without an escape answer can be left
      // only through its buttons.
      if (!ImGui::BeginPopupModal(caption.c_str(), escape ? &open : nullptr,
                                  ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings))
        return;
      if (request.icon != MessageBoxIcon::None) {
        DrawIcon(request.icon);
        ImGui::SameLine();
      }
      ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + ImGui::GetMainViewport()->Size.x * 0.6f);
      ImGui::TextUnformatted(text.c_str());
      ImGui::PopTextWrapPos();
      // The item rectangle belongs to the last item drawn, so it is read before Spacing adds
      // another.
      view.text = AreaOf(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
      ImGui::Spacing();

      const ImGuiStyle& style = ImGui::GetStyle();
      float width = 0;
      for (const std::string& label : labels)
        width += std::max(kButtonWidth, ImGui::CalcTextSize(label.c_str()).x + style.FramePadding.x * 2);
      // The row's width is summed before drawing so that it can be centred: two buttons of 88 with
      // spacing 8 take 184, and in a room of 300 they start (300 - 184) / 2 = 58 further right. A
      // row wider than the room starts at the left edge.
      width += style.ItemSpacing.x * static_cast<float>(count - 1);
      float room = ImGui::GetWindowContentRegionMax().x - ImGui::GetWindowContentRegionMin().x;
      ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max(0.0f, (room - width) / 2));
      // Refilled each frame, or the areas of earlier frames would pile up.
      view.buttons.clear();
      for (int i = 0; i < count; ++i) {
        if (i > 0) ImGui::SameLine();
        float w = std::max(kButtonWidth, ImGui::CalcTextSize(labels[i].c_str()).x + style.FramePadding.x * 2);
        // The focused button has a dark, heavier frame, as Enter answers with it.
        bool focused = i == view.focus;
        // The style pushes are popped after the button, the colour under the same condition, to
        // keep ImGui's stacks balanced.
        ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, focused ? 2.0f : 1.0f);
        if (focused) ImGui::PushStyleColor(ImGuiCol_Border, IM_COL32(40, 40, 40, 255));
        if (ImGui::Button(labels[i].c_str(), ImVec2(w, 0))) answer = results[i];
        if (focused) ImGui::PopStyleColor();
        ImGui::PopStyleVar();
        view.buttons.push_back({results[i], AreaOf(ImGui::GetItemRectMin(), ImGui::GetItemRectMax())});
      }
      ImGui::EndPopup();
      // The close button exists only when escape has a value, so this does end the loop.
      if (!open) answer = escape;
    });
    ++view.frame;
    // Called after the frame is drawn, so the view holds areas from that frame.
    if (Observer()) Observer()(view);
    pacer.WaitForSlot();
  }
  // Posted in the order they arrived, and only after the loop, which has no use for them.
  for (const WindowEvent& event : kept) window.PostEvent(event);
  return answer;
}

}  // namespace platform

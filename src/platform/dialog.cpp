#include "platform/dialog.h"

#include <imgui.h>

#include <algorithm>

#include "platform/pacing.h"
#include "platform/text.h"
#include "platform/window.h"

namespace platform {

namespace {

std::string U(const std::string& cp932) { return Cp932ToUtf8(cp932); }

std::vector<std::string> Labels(const std::vector<std::string>& items) {
  std::vector<std::string> labels;
  for (const std::string& item : items) labels.push_back(U(item));
  return labels;
}

// One selectable line per item; true when the choice changed.
bool SelectableItems(const std::vector<std::string>& labels, int& index) {
  bool changed = false;
  for (int i = 0; i < static_cast<int>(labels.size()); ++i) {
    ImGui::PushID(i);
    if (ImGui::Selectable(labels[i].c_str(), i == index)) {
      index = i;
      changed = true;
    }
    ImGui::PopID();
  }
  return changed;
}

}  // namespace

void DialogUi::Text(const std::string& text) { ImGui::TextUnformatted(U(text).c_str()); }

bool DialogUi::Button(const std::string& label) { return ImGui::Button(U(label).c_str()); }

bool DialogUi::Combo(const std::string& label, const std::vector<std::string>& items, int& index) {
  std::vector<std::string> labels = Labels(items);
  bool changed = false;
  const char* preview = index >= 0 && index < static_cast<int>(labels.size()) ? labels[index].c_str() : "";
  if (ImGui::BeginCombo(U(label).c_str(), preview)) {
    changed = SelectableItems(labels, index);
    ImGui::EndCombo();
  }
  return changed;
}

bool DialogUi::ListBox(const std::string& label, const std::vector<std::string>& items, int& index,
                       int visibleRows) {
  std::vector<std::string> labels = Labels(items);
  bool changed = false;
  ImVec2 size(0, ImGui::GetTextLineHeightWithSpacing() * static_cast<float>(visibleRows) + 4);
  if (ImGui::BeginListBox(U(label).c_str(), size)) {
    changed = SelectableItems(labels, index);
    ImGui::EndListBox();
  }
  return changed;
}

bool DialogUi::Radio(const std::string& label, int& value, int choice) {
  return ImGui::RadioButton(U(label).c_str(), &value, choice);
}

bool DialogUi::Check(const std::string& label, bool& value) { return ImGui::Checkbox(U(label).c_str(), &value); }

bool DialogUi::TrackBar(const std::string& label, int& value, int min, int max) {
  return ImGui::SliderInt(U(label).c_str(), &value, min, max, "%d", ImGuiSliderFlags_AlwaysClamp);
}

bool DialogUi::Edit(const std::string& label, std::string& text, std::size_t byteLimit) {
  char buffer[1024];
  std::string utf8 = U(text);
  std::size_t n = std::min(utf8.size(), sizeof buffer - 1);
  std::copy(utf8.begin(), utf8.begin() + static_cast<std::ptrdiff_t>(n), buffer);
  buffer[n] = '\0';
  if (!ImGui::InputText(U(label).c_str(), buffer, sizeof buffer)) return false;
  std::optional<std::string> cp932 = Utf8ToCp932(buffer);
  if (!cp932 || cp932->size() > byteLimit) return false;  // refused: the text stays as it was
  text = *cp932;
  return true;
}

bool DialogUi::UpDown(const std::string& label, int& value, int min, int max) {
  int v = value;
  if (!ImGui::InputInt(U(label).c_str(), &v)) return false;
  value = std::clamp(v, min, max);
  return true;
}

void DialogUi::SameLine() { ImGui::SameLine(); }

void DialogUi::End(int result) {
  ended_ = true;
  result_ = result;
}

int RunModalDialog(Window& window, const std::string& title, const std::function<void(DialogUi&)>& body,
                   int cancelResult) {
  Window::ModalScope modal(window);
  DialogUi ui;
  std::vector<WindowEvent> kept;
  FramePacer pacer;
  std::string caption = U(title) + "##modal";
  bool first = true;
  while (!ui.Ended()) {
    WindowEvent event;
    while (window.PollEvent(event)) {
      using Type = WindowEvent::Type;
      if (event.type == Type::Activate || event.type == Type::Deactivate || event.type == Type::Repaint)
        kept.push_back(event);
    }
    window.ShowFrame(
        [&] {
          if (first) ImGui::OpenPopup(caption.c_str());
          first = false;
          ImVec2 centre = ImGui::GetMainViewport()->GetCenter();
          ImGui::SetNextWindowPos(centre, ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
          bool open = true;
          if (ImGui::BeginPopupModal(caption.c_str(), &open, ImGuiWindowFlags_AlwaysAutoResize)) {
            body(ui);
            ImGui::EndPopup();
          }
          if (!open && !ui.Ended()) ui.End(cancelResult);
        },
        true);
    pacer.WaitForSlot();
  }
  for (const WindowEvent& event : kept) window.PostEvent(event);
  return ui.Result();
}

}  // namespace platform

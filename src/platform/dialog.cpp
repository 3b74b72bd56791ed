/*
 * Runs modal dialogs as a nested frame loop around immediate-mode widgets. RunModalDialog calls
 * the body once per drawn frame; the body calls DialogUi methods, which convert CP932 to UTF-8 for
 * ImGui, write changes back through references and return whether something happened. End only
 * sets a flag that the loop tests, and actions queued with Later run between frames.
 */
#include "platform/dialog.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>

#include "platform/menu.h"
#include "platform/pacing.h"
#include "platform/text.h"
#include "platform/ui_glyphs.h"
#include "platform/window.h"

namespace platform {

namespace {

std::string U(const std::string& cp932) { return UiText(cp932); }

std::vector<std::string> Labels(const std::vector<std::string>& items) {
  std::vector<std::string> labels;
  for (const std::string& item : items) labels.push_back(U(item));
  return labels;
}

// One selectable line per item; true when the choice changed.
bool SelectableItems(const std::vector<std::string>& labels, int& index) {
  bool changed = false;
  for (int i = 0; i < static_cast<int>(labels.size()); ++i) {
    // The row number becomes part of the ImGui identity, so two items with the same text stay
    // separate.
    ImGui::PushID(i);
    if (ImGui::Selectable(labels[i].c_str(), i == index)) {
      index = i;
      changed = true;
    }
    ImGui::PopID();
  }
  return changed;
}

std::function<void(const std::string&, DialogUi&)>& Observer() {
  static std::function<void(const std::string&, DialogUi&)> observer;
  return observer;
}

}  // namespace

void SetDialogObserver(std::function<void(const std::string&, DialogUi&)> observer) {
  Observer() = std::move(observer);
}

void DialogUi::Text(const std::string& text) { ImGui::TextUnformatted(U(text).c_str()); }

// The texture is kept from frame to frame and released here, when the dialog's DialogUi goes out
// of scope.
DialogUi::~DialogUi() {
  if (image_) SDL_DestroyTexture(image_);
}

// Buttons show their captions without the "&" of a keyboard mnemonic, as the menus do.
bool DialogUi::Button(const std::string& label) { return ImGui::Button(UiCaption(label).c_str()); }

bool DialogUi::Button(const std::string& label, bool enabled) {
  ImGui::BeginDisabled(!enabled);
  bool pressed = ImGui::Button(UiCaption(label).c_str());
  ImGui::EndDisabled();
  return pressed && enabled;
}

bool DialogUi::Combo(const std::string& label, const std::vector<std::string>& items, int& index) {
  std::vector<std::string> labels = Labels(items);
  bool changed = false;
  // An index outside the list, such as -1 for no choice, shows an empty preview.
  const char* preview = index >= 0 && index < static_cast<int>(labels.size()) ? labels[index].c_str() : "";
  if (ImGui::BeginCombo(U(label).c_str(), preview)) {
    changed = SelectableItems(labels, index);
    ImGui::EndCombo();
  }
  return changed;
}

bool DialogUi::ListBox(const std::string& label, const std::vector<std::string>& items, int& index,
                       int visibleRows, bool* doubleClicked) {
  std::vector<std::string> labels = Labels(items);
  bool changed = false;
  if (doubleClicked) *doubleClicked = false;
  // The box is as wide as its longest line, plus room for the scroll bar and some padding.
  float width = 0;
  for (const std::string& line : labels) width = std::max(width, ImGui::CalcTextSize(line.c_str()).x);
  ImVec2 size(width + ImGui::GetStyle().ScrollbarSize + 16,
              ImGui::GetTextLineHeightWithSpacing() * static_cast<float>(visibleRows) + 4);
  if (ImGui::BeginListBox(U(label).c_str(), size)) {
    changed = SelectableItems(labels, index);
    // Tested after the rows, so that index already holds a line selected in this frame.
    if (doubleClicked && ImGui::IsWindowHovered() && ImGui::IsMouseDoubleClicked(0) && index >= 0)
      *doubleClicked = true;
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

// Edits a UTF-8 copy and writes back to text only when the result is accepted. The limit counts
// converted bytes: a kanji takes three bytes in UTF-8 but two in CP932, so a limit of 8 admits
// four of them.
bool DialogUi::Edit(const std::string& label, std::string& text, std::size_t byteLimit, EditState* state) {
  char buffer[1024];
  std::string utf8 = U(text);
  std::size_t n = std::min(utf8.size(), sizeof buffer - 1);
  std::copy(utf8.begin(), utf8.begin() + static_cast<std::ptrdiff_t>(n), buffer);
  buffer[n] = '\0';
  bool edited = ImGui::InputText(U(label).c_str(), buffer, sizeof buffer);
  if (state) {
    state->focused = ImGui::IsItemActive();
    state->entered = state->focused && (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter)) || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter)));
  }
  if (!edited) return false;
  std::optional<std::string> cp932 = Utf8ToCp932(buffer);
  if (!cp932 || cp932->size() > byteLimit) return false;  // refused: the text stays as it was
  text = *cp932;
  return true;
}

bool DialogUi::UpDown(const std::string& label, int& value, int min, int max) {
  // The widget works on a copy, so value never holds a number outside the range: with 0 to 10,
  // typing 25 stores 10.
  int v = value;
  if (!ImGui::InputInt(U(label).c_str(), &v)) return false;
  value = std::clamp(v, min, max);
  return true;
}

void DialogUi::Image(const std::vector<std::uint8_t>& bgrx, int width, int height) {
  ImVec2 size(static_cast<float>(width), static_cast<float>(height));
  ImVec2 at = ImGui::GetCursorScreenPos();
  ImDrawList* draw = ImGui::GetWindowDrawList();
  bool shown = false;
  // The pixel data must match the size exactly, four bytes per pixel: 100 by 50 needs 20000 bytes.
  // Anything else, including an empty vector, falls through to the grey area.
  if (bgrx.size() == static_cast<std::size_t>(width) * height * 4 && window_) {
    SDL_Renderer* renderer = SDL_GetRenderer(window_->NativeWindow());
    if (renderer && (!image_ || imageWidth_ != width || imageHeight_ != height)) {
      if (image_) SDL_DestroyTexture(image_);
      // B, G, R, x in memory is RGB888 on a little-endian machine: the x byte is ignored, so the
      // caller's pixels go up as they are.
      image_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, width, height);
      imageWidth_ = width;
      imageHeight_ = height;
      // A new texture holds none of the remembered pixels; forgetting them forces an upload below.
      imagePixels_.clear();
    }
    // The dialog draws every frame; the picture goes up only when it changes.
    bool current = image_ && bgrx == imagePixels_;
    if (image_ && !current) {
      current = SDL_UpdateTexture(image_, nullptr, bgrx.data(), width * 4) == 0;
      // After a failed upload the copy is emptied, so the next frame tries again instead of taking
      // the texture as current.
      imagePixels_ = current ? bgrx : std::vector<std::uint8_t>();
    }
    if (current) {
      draw->AddImage(image_, at, ImVec2(at.x + size.x, at.y + size.y));
      shown = true;
    }
  }
  if (!shown) draw->AddRectFilled(at, ImVec2(at.x + size.x, at.y + size.y), IM_COL32(0x80, 0x80, 0x80, 0xFF));
  draw->AddRect(at, ImVec2(at.x + size.x, at.y + size.y), IM_COL32(0, 0, 0, 0xFF));
  // Drawing through the draw list does not move the layout cursor; this reserves the space so that
  // the next widget does not overlap the picture.
  ImGui::Dummy(size);
}

void DialogUi::SameLine() { ImGui::SameLine(); }

// The body still runs to its end in this frame, and a later call in the same frame replaces the
// result.
void DialogUi::End(int result) {
  ended_ = true;
  result_ = result;
}

// Each turn drains the window's events, draws one frame, runs the queued actions and waits for the
// pacer. The one DialogUi lives through all turns, which is what lets the picture and the end flag
// persist.
int RunModalDialog(Window& window, const std::string& title, const std::function<void(DialogUi&)>& body,
                   int cancelResult) {
  Window::ModalScope modal(window);
  DialogUi ui;
  ui.window_ = &window;
  std::vector<WindowEvent> kept;
  FramePacer pacer;
  // ImGui hides what follows "##" but counts it in the popup's identity.
  std::string caption = U(title) + "##modal";
  bool first = true;
  while (!ui.Ended()) {
    WindowEvent event;
    while (window.PollEvent(event)) {
      using Type = WindowEvent::Type;
      // Set aside until the dialog ends; posted back at once, they could be fetched again by this
      // same loop.
      if (event.type == Type::Activate || event.type == Type::Deactivate || event.type == Type::Repaint)
        kept.push_back(event);
    }
    window.ShowFrame(
        [&] {
          // Opening is requested once, in the first frame; BeginPopupModal then keeps the popup
          // going.
          if (first) ImGui::OpenPopup(caption.c_str());
          first = false;
          ImVec2 centre = ImGui::GetMainViewport()->GetCenter();
          // The pivot of one half centres the dialog itself, and only when it appears, so the user
          // can move it afterwards.
          ImGui::SetNextWindowPos(centre, ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
          bool open = true;
          if (ImGui::BeginPopupModal(caption.c_str(), &open, ImGuiWindowFlags_AlwaysAutoResize)) {
            body(ui);
            if (Observer()) Observer()(title, ui);
            ImGui::EndPopup();
          }
          // The close box counts only if neither the body nor the observer has already ended the
          // dialog.
          if (!open && !ui.Ended()) ui.End(cancelResult);
        },
        true);
    // The list is moved out first because an action may call Later again; such additions wait for
    // the next turn. The frame is finished by now, so an action can run a dialog of its own.
    std::vector<std::function<void()>> later = std::move(ui.later_);
    ui.later_.clear();
    for (auto& action : later) action();
    pacer.WaitForSlot();
  }
  // Posted in order of arrival. After a nested dialog, the outer loop picks them up and keeps them
  // in turn.
  for (const WindowEvent& event : kept) window.PostEvent(event);
  return ui.Result();
}

}  // namespace platform

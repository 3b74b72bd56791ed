/*
 * Keeps a deep copy of a frame's draw data and tells whether a new frame differs from it. Take
 * compares sizes and positions first, then the bytes of each list's commands, indices and
 * vertices. Only a difference replaces the copy, whose lists are owned here and reached through a
 * parallel pointer array.
 */
#include "platform/ui_draw_copy.h"

#include <imgui.h>

#include <cstring>

namespace platform {

void UiDrawCopy::DrawListDeleter::operator()(ImDrawList* list) const { IM_DELETE(list); }

// Defined here, where ImDrawList and ImDrawData are complete types, as their deletion needs.
UiDrawCopy::UiDrawCopy() = default;
UiDrawCopy::~UiDrawCopy() = default;

namespace {

template <typename T>
bool SameBytes(const ImVector<T>& a, const ImVector<T>& b) {
  return a.Size == b.Size && (a.Size == 0 || std::memcmp(a.Data, b.Data, sizeof(T) * a.Size) == 0);
}

bool SameVec(ImVec2 a, ImVec2 b) { return a.x == b.x && a.y == b.y; }

}  // namespace

bool UiDrawCopy::Take(const ImDrawData& data) {
  if (data_ && data_->CmdListsCount == data.CmdListsCount && SameVec(data_->DisplayPos, data.DisplayPos) &&
      SameVec(data_->DisplaySize, data.DisplaySize) && SameVec(data_->FramebufferScale, data.FramebufferScale)) {
    bool same = true;
    for (int i = 0; same && i < data.CmdListsCount; ++i) {
      const ImDrawList& a = *data.CmdLists[i];
      const ImDrawList& b = *pointers_[i];
      same = SameBytes(a.CmdBuffer, b.CmdBuffer) && SameBytes(a.IdxBuffer, b.IdxBuffer) &&
             SameBytes(a.VtxBuffer, b.VtxBuffer);
    }
    if (same) return false;
  }
  lists_.clear();
  pointers_.clear();
  for (int i = 0; i < data.CmdListsCount; ++i) {
    lists_.emplace_back(data.CmdLists[i]->CloneOutput());
    pointers_.push_back(lists_.back().get());
  }
  data_ = std::make_unique<ImDrawData>(data);
  // The struct copy still points at the frame's own lists; this turns it to the clones.
  data_->CmdLists = pointers_.data();
  return true;
}

void UiDrawCopy::Clear() {
  lists_.clear();
  pointers_.clear();
  data_.reset();
}

}  // namespace platform

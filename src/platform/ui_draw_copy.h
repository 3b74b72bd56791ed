// A copy of a Dear ImGui frame's draw data, kept to be drawn again (beneath a message box, or
// when only the picture changed) and compared with each new frame, so that a frame that looks
// like the one shown need not be drawn at all.
#pragma once

#include <memory>
#include <vector>

struct ImDrawList;
struct ImDrawData;

namespace platform {

class UiDrawCopy {
 public:
  UiDrawCopy();
  ~UiDrawCopy();
  UiDrawCopy(const UiDrawCopy&) = delete;
  UiDrawCopy& operator=(const UiDrawCopy&) = delete;

  // Takes the frame's data; false when it draws exactly what the copy drew.
  bool Take(const ImDrawData& data);
  void Clear();
  // Null while empty.
  ImDrawData* Data() const { return data_.get(); }

 private:
  struct DrawListDeleter {
    void operator()(ImDrawList* list) const;  // ImGui's own allocator made it
  };
  std::vector<std::unique_ptr<ImDrawList, DrawListDeleter>> lists_;
  std::vector<ImDrawList*> pointers_;
  std::unique_ptr<ImDrawData> data_;
};

}  // namespace platform

// Presentation of the screen's pixels to the window: the screen hands each changed rectangle
// of its 32-bit picture (bytes B, G, R and a transparency byte that is never alpha) to a sink.
// The window implements the sink; tests record what reaches it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct PresentRect {
  std::int32_t left, top, right, bottom;  // right and bottom exclusive
  bool operator==(const PresentRect&) const = default;
};

// A 32-bit picture as the sink sees it: pixels is picture row 0 (the top), column 0, and pitch
// the signed byte distance from one row to the row below (negative for bottom-up memory).
struct PresentImage {
  const std::uint8_t* pixels;
  std::ptrdiff_t pitch;
  std::int32_t width, height;

  const std::uint32_t* Row(std::int32_t y) const {
    return reinterpret_cast<const std::uint32_t*>(pixels + pitch * y);
  }
};

class PresentSink {
 public:
  virtual ~PresentSink() = default;
  // Copies rect (inside the image) to the same place of the window's picture.
  virtual void Present(const PresentImage& image, const PresentRect& rect) = 0;
};

// Keeps every rectangle handed over, with its pixels (top row first), for tests.
class RecordingPresentSink : public PresentSink {
 public:
  struct Copy {
    PresentRect rect;
    std::vector<std::uint32_t> pixels;  // width × height of rect, rows top-down
  };

  void Present(const PresentImage& image, const PresentRect& rect) override;

  const std::vector<Copy>& Copies() const { return copies_; }
  void Clear() { copies_.clear(); }

 private:
  std::vector<Copy> copies_;
};

}  // namespace platform

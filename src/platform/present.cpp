/*
 * Copies a rectangle's pixels row by row into storage of its own, so a recording outlives later
 * changes to the image.
 */
#include "platform/present.h"

#include <utility>

namespace platform {

void RecordingPresentSink::Present(const PresentImage& image, const PresentRect& rect) {
  Copy copy{rect, {}};
  copy.pixels.reserve(static_cast<std::size_t>(rect.right - rect.left) * (rect.bottom - rect.top));
  for (std::int32_t y = rect.top; y < rect.bottom; ++y) {
    // Row applies the signed pitch, so bottom-up images also come out top-down.
    const std::uint32_t* row = image.Row(y);
    copy.pixels.insert(copy.pixels.end(), row + rect.left, row + rect.right);
  }
  copies_.push_back(std::move(copy));
}

}  // namespace platform

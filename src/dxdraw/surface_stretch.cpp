// Scaling by whole source columns and rows: shrinking averages the columns (rows) that fall on a
// destination column (row), growing repeats the one it falls on. Save thumbnails depend on these
// exact sums.
#include <cstring>

#include "dxdraw/surface.h"

namespace DxDraw {

namespace {

// The columns (or rows) [first, end) of the source that destination index i takes.
struct Span {
  int first, end;
};
Span SourceSpan(int i, int sourceSize, int size) {
  int first = static_cast<int>(static_cast<std::int64_t>(i) * sourceSize / size);
  if (size > sourceSize) return Span{first, first + 1};
  int end = static_cast<int>((static_cast<std::int64_t>(i) * sourceSize + sourceSize) / size);
  return Span{first, end};
}

// Averages `count` pixels `step` bytes apart, each byte on its own.
std::uint32_t Average(const std::uint8_t* p, std::ptrdiff_t step, int count) {
  std::uint32_t sums[4] = {0, 0, 0, 0};
  for (int k = 0; k < count; ++k, p += step)
    for (int c = 0; c < 4; ++c) sums[c] += p[c];
  std::uint32_t out = 0;
  for (int c = 0; c < 4; ++c) out |= (sums[c] / count) << (8 * c);
  return out;
}

// A new surface of width columns and the source's rows, from (left, top) of size sw × rows.
DxSurface* StretchColumns(DxSurface* source, int left, int top, int sw, int rows, int width) {
  DxSurface* out = CreateSurface(32);
  if (!out->Create(width, rows)) {
    out->Release();
    return nullptr;
  }
  for (int y = 0; y < rows; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(out->PixelAddress(0, y));
    for (int x = 0; x < width; ++x) {
      Span span = SourceSpan(x, sw, width);
      row[x] = Average(source->PixelAddress(left + span.first, top + y), 4, span.end - span.first);
    }
  }
  return out;
}

// A new surface of the source's columns and height rows.
DxSurface* StretchRows(DxSurface* source, int height) {
  int width = source->Width(), sh = source->AbsHeight();
  DxSurface* out = CreateSurface(32);
  if (!out->Create(width, height)) {
    out->Release();
    return nullptr;
  }
  for (int y = 0; y < height; ++y) {
    Span span = SourceSpan(y, sh, height);
    auto* row = reinterpret_cast<std::uint32_t*>(out->PixelAddress(0, y));
    for (int x = 0; x < width; ++x) row[x] = Average(source->PixelAddress(x, span.first), source->Pitch(), span.end - span.first);
  }
  return out;
}

}  // namespace

bool DxSurface32::Stretch(const RECT* destination, DxSurface* source, const RECT* sourceRect) {
  if (!destination || !source || source->BitCount() != 32) return false;
  RECT from = sourceRect ? *sourceRect : RECT{0, 0, source->Width(), source->AbsHeight()};
  const RECT sourceBounds{0, 0, source->Width(), source->AbsHeight()};
  if (!IntersectRect(from, from, sourceBounds)) return false;
  int sw = from.right - from.left, sh = from.bottom - from.top;
  int dw = destination->right - destination->left, dh = destination->bottom - destination->top;
  if (dw <= 0 || dh <= 0) return false;

  DxSurface* columns = dw == sw ? source->Clone(2, &from) : StretchColumns(source, from.left, from.top, sw, sh, dw);
  if (!columns) return false;
  DxSurface* rows = dh == sh ? columns->Clone(0, nullptr) : StretchRows(columns, dh);
  bool drawn = rows && Blt(destination->left, destination->top, rows, nullptr, nullptr, nullptr);
  if (rows) rows->Release();
  columns->Release();
  return drawn;
}

}  // namespace DxDraw

// Reference-counted pictures with a clip rectangle and an update rectangle (what changed since
// the screen last took it), and the drawing operations of the 16-bit and 32-bit forms.
#pragma once

#include <cstdint>

#include "dxdraw/image.h"
#include "dxdraw/sprite_frame.h"
#include "foundation/geometry.h"
#include "pixel/blit.h"

namespace DxDraw {

// Live surfaces: every surface constructor adds 1, every destructor takes 1 away.
extern int g_LiveSurfaceCount;

class DxSurface : public DxImage {
 public:
  ~DxSurface() override;

  // clip = (0, 0, width, |height|), then the picture; false when it cannot be made.
  bool Create(int width, int height) override;

  virtual int AddRef();
  // 0 stays 0; at 0 references the surface deletes itself. The count left.
  virtual int Release();
  // Kind 0: this surface with one more reference; 1: a new blank surface of the same format and
  // size; 2: a new surface holding a copy of rect (null: everything). Null for other kinds.
  virtual DxSurface* Clone(int kind, const RECT* rect);
  // Blt at (x − hot x, y − hot y) of the frame's source rectangle.
  virtual bool BltFrame(int x, int y, DxSurface* source, const SpriteFrame* frame, const RECT* clip,
                        const BlitParams* params);
  // Draws the source rectangle (null: all) of a surface of the same format at (x, y) through the
  // pixel routine the params choose (null: a plain copy), inside clip (null: this surface's clip).
  // False without a source, for another format, an empty source rectangle or an empty entry.
  virtual bool Blt(int x, int y, DxSurface* source, const RECT* sourceRect, const RECT* clip,
                   const BlitParams* params) = 0;
  // Maps a source quadrilateral (four corners) or triangle (three) onto a destination one,
  // drawing each covered pixel with the plain routine the params choose.
  virtual bool DrawQuad(DxSurface* source, const std::int16_t sourcePoints[8], const std::int16_t points[8],
                        const RECT* clip, const BlitParams* params);
  virtual bool DrawTriangle(DxSurface* source, const std::int16_t sourcePoints[6], const std::int16_t points[6],
                            const RECT* clip, const BlitParams* params);
  // Scales a source rectangle onto a destination rectangle; 32-bit surfaces only.
  virtual bool Stretch(const RECT* destination, DxSurface* source, const RECT* sourceRect);
  void FillXYWH(int x, int y, int w, int h, std::uint32_t colour, int a);
  // Rect null: the whole surface; otherwise rect within the clip, when at least 1 × 1.
  virtual void Fill(const RECT* rect, std::uint32_t colour, int a) = 0;
  // 16-bit: a = 0 sets the transparent flag, other values clear it. 32-bit: SetTransparency.
  virtual void SetTransparent(const RECT* rect, int a) = 0;

  // Null: the whole surface; otherwise update = (update ∪ rect) ∩ clip.
  void AddUpdateRect(const RECT* rect);

  std::uint32_t references = 1;
  RECT clip{0, 0, 0, 0};
  RECT update{0, 0, 0, 0};

 protected:
  explicit DxSurface(int bitCount);

  using BlitRect = BlitResult (*)(const PixelPlane& dst, int dstX, int dstY, const PixelPlane& src, int srcX,
                                  int srcY, int width, int height, const PixelPlane* mask, const BlitParams* params);
  bool BltWith(BlitRect blitRect, int x, int y, DxSurface* source, const RECT* sourceRect, const RECT* clip,
               const BlitParams* params);
  // The fill rectangle for rect (null: the whole surface), cut to the clip; false when empty.
  bool FillArea(const RECT* rect, RECT& area) const;

  // The first pixel and pitch that walk the rows of area upward through memory. Rows are
  // independent in every fill and pixel routine, and ascending addresses are what the
  // processor's prefetchers follow best, so bottom-up pictures are walked bottom row first.
  struct RowWalk {
    std::uint8_t* first;
    std::ptrdiff_t pitch;
  };
  RowWalk MemoryOrderRows(const RECT& area) const;
};

// x:5:5:5 pixels, bit 15 the transparent flag.
class DxSurface16 : public DxSurface {
 public:
  DxSurface16();

  bool Blt(int x, int y, DxSurface* source, const RECT* sourceRect, const RECT* clip,
           const BlitParams* params) override;
  // Colour AND 0x7FFF when opaque is non-zero, else colour OR 0x8000.
  void Fill(const RECT* rect, std::uint32_t colour, int opaque) override;
  void SetTransparent(const RECT* rect, int a) override;
};

// Bytes blue, green, red and a transparency byte (0 opaque).
class DxSurface32 : public DxSurface {
 public:
  static constexpr std::size_t kGlyphBufferSize = 4096;

  DxSurface32();

  bool Blt(int x, int y, DxSurface* source, const RECT* sourceRect, const RECT* clip,
           const BlitParams* params) override;
  bool Stretch(const RECT* destination, DxSurface* source, const RECT* sourceRect) override;
  // Pixels ((255 − alpha) << 24) | (colour & 0xFFFFFF), colour 0xRRGGBB.
  void Fill(const RECT* rect, std::uint32_t colour, int alpha) override;
  void SetTransparent(const RECT* rect, int alpha) override { SetTransparency(rect, alpha); }
  // ORs 255 − alpha into the transparency byte of every pixel.
  void SetTransparency(const RECT* rect, int alpha);

  // Scratch memory for one grey glyph bitmap, so that text drawing allocates nothing.
  std::uint8_t* GlyphBuffer() { return glyphBuffer_.get(); }

 private:
  std::unique_ptr<std::uint8_t[]> glyphBuffer_;
};

// A new, empty 16-bit or 32-bit surface; null for other bit counts.
DxSurface* CreateSurface(int bits);
// A new 32-bit surface loaded from the archive; throws ExceptionHandle when it cannot be loaded.
DxSurface* LoadSurfaceArchive_Dx(IArchive* archive, const char* name);

}  // namespace DxDraw

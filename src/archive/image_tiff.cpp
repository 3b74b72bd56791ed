/*
 * Decodes a TIFF held in memory into a packed DIB whose rows run bottom-up. LoadTiffFromMemory
 * wraps the bytes in a TiffMemory, which libtiff reads through the callbacks here, then reads the
 * tags, refuses layouts it cannot map and picks a RowForm. The DIB and its colour table come next,
 * and each strip is decoded into one reused buffer and copied out row by row. The photometric
 * check has to run before the row size is asked for, since it can change how libtiff delivers the
 * pixels. Failures return null, and the owning pointers free what was made so far.
 */
#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "archive/image_decode.h"
#include "platform/debug_output.h"

namespace {

// Borrows the caller's bytes. The callbacks rely on cursor <= size, so that size - cursor cannot
// wrap.
struct TiffMemory {
  const std::uint8_t* start;
  std::uint64_t size;
  std::uint64_t cursor;  // from the start, never past the end
};

// A request for more than is left counts as failed: with 10 bytes left and 16 wanted, the 10 are
// copied, the cursor moves to the end and 0 is returned.
tmsize_t TiffMemRead(thandle_t handle, void* destination, tmsize_t count) {
  auto* memory = static_cast<TiffMemory*>(handle);
  const std::uint64_t left = memory->size - memory->cursor;
  if (count < 0) return 0;
  if (static_cast<std::uint64_t>(count) > left) {
    if (left) std::memcpy(destination, memory->start + memory->cursor, left);
    memory->cursor = memory->size;
    return 0;
  }
  if (count) std::memcpy(destination, memory->start + memory->cursor, static_cast<std::size_t>(count));
  memory->cursor += static_cast<std::uint64_t>(count);
  return count;
}

tmsize_t TiffMemWrite(thandle_t, void*, tmsize_t) { return 0; }

// Origin 2 counts from the end; the cursor is clamped to the data.
toff_t TiffMemSeek(thandle_t handle, toff_t offset, int origin) {
  auto* memory = static_cast<TiffMemory*>(handle);
  const std::uint64_t base = origin == SEEK_CUR ? memory->cursor : origin == SEEK_END ? memory->size : 0;
  // The offset is signed for the relative origins; it arrives as its two's complement.
  const auto delta = static_cast<std::int64_t>(offset);
  std::uint64_t target;
  if (origin != SEEK_SET && delta < 0) {
    // Negated as unsigned, so even the lowest 64-bit value is handled. A delta of -8 from base 100
    // lands on 92, from base 5 on 0.
    const std::uint64_t back = std::uint64_t{0} - static_cast<std::uint64_t>(delta);
    target = back > base ? 0 : base - back;
  } else {
    // Compares with the room left instead of adding first, as base + offset could wrap. With size
    // 100, base 90 and offset 20 the target is 100.
    target = offset > memory->size - base ? memory->size : base + offset;
  }
  memory->cursor = target;
  return target;
}

// The bytes belong to the caller, so closing has nothing to free.
int TiffMemClose(thandle_t) { return 0; }
toff_t TiffMemSize(thandle_t handle) { return static_cast<TiffMemory*>(handle)->size; }
int TiffMemMap(thandle_t, void**, toff_t*) { return 0; }  // nothing mapped: reads go through TiffMemRead
void TiffMemUnmap(thandle_t, void*, toff_t) {}

// Messages longer than the buffer are cut by vsnprintf. The non-zero result tells libtiff that the
// message is dealt with, so its global handler is not called as well.
int TiffError(TIFF*, void*, const char* module, const char* format, va_list args) {
  char text[1024];
  std::vsnprintf(text, sizeof text, format, args);
  platform::DebugOutput(("libtiff: " + std::string(module ? module : "") + ": " + text + "\n").c_str());
  return 1;
}

int TiffWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }  // warnings are silent

struct TiffClose {
  void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
struct TiffOptionsFree {
  void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};

// The handlers are set through the open options, so they apply to this handle only and leave
// libtiff's global ones alone. The options are needed just for the open call and are freed on
// return.
std::unique_ptr<TIFF, TiffClose> OpenTiff(TiffMemory& memory) {
  std::unique_ptr<TIFFOpenOptions, TiffOptionsFree> options(TIFFOpenOptionsAlloc());
  if (!options) return nullptr;
  TIFFOpenOptionsSetErrorHandlerExtR(options.get(), TiffError, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options.get(), TiffWarning, nullptr);
  // Caps each single allocation libtiff makes for this file, so that sizes claimed by its tags
  // cannot demand more than the largest DIB.
  TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), static_cast<tmsize_t>(kMaxDibBytes));
  return std::unique_ptr<TIFF, TiffClose>(TIFFClientOpenExt("", "r", &memory, TiffMemRead, TiffMemWrite,
                                                            TiffMemSeek, TiffMemClose, TiffMemSize, TiffMemMap,
                                                            TiffMemUnmap, options.get()));
}

// 16 when any entry of the three maps is 256 or more, else 8.
int CheckColormap(std::uint32_t entries, const std::uint16_t* red, const std::uint16_t* green,
                  const std::uint16_t* blue) {
  for (std::uint32_t i = 0; i < entries; ++i) {
    if (red[i] >= 256 || green[i] >= 256 || blue[i] >= 256) return 16;
  }
  return 8;
}

// How rows of the file become rows of the DIB.
enum class RowForm { Bytes, Rgb, Rgba, PremultipliedRgba };

// Whether the block can hold the picture's colours: grey and palette pictures in one sample, RGB
// in three or four. YCbCr is taken only inside JPEG compression, where libjpeg turns it into
// RGB; CMYK, Lab and the rest would come out as garbage.
bool AcceptPhotometric(TIFF* tiff, std::uint16_t& photometric, std::uint16_t samplesPerPixel) {
  std::uint16_t compression = COMPRESSION_NONE;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
  // Setting the colour mode makes libtiff deliver full RGB rows; photometric is changed to match,
  // so the caller and the test below treat the picture as RGB. For subsampled files this also
  // changes the scanline size.
  if (photometric == PHOTOMETRIC_YCBCR && compression == COMPRESSION_JPEG && samplesPerPixel == 3 &&
      TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB)) {
    photometric = PHOTOMETRIC_RGB;
  }
  // Two samples, such as grey with alpha, fail both this test and the one below.
  if (samplesPerPixel == 1)
    return photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE ||
           photometric == PHOTOMETRIC_PALETTE;
  return photometric == PHOTOMETRIC_RGB && (samplesPerPixel == 3 || samplesPerPixel == 4);
}

// A fourth sample that is associated alpha: the colours were multiplied by it.
bool HasAssociatedAlpha(TIFF* tiff) {
  // Only the first extra sample is looked at, which is the fourth of four. Without the tag the
  // alpha counts as not multiplied in.
  std::uint16_t count = 0;
  std::uint16_t* types = nullptr;
  return TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &count, &types) && count >= 1 && types &&
         types[0] == EXTRASAMPLE_ASSOCALPHA;
}

std::uint8_t Unpremultiply(std::uint8_t colour, std::uint8_t alpha) {
  if (alpha == 0) return 0;
  // Adding half of alpha rounds to nearest: colour 64 with alpha 128 gives 16384 / 128 = 128. A
  // colour above its alpha would exceed 255 (200 with alpha 100 gives 510) and is clamped.
  return static_cast<std::uint8_t>(std::min(255u, (colour * 255u + alpha / 2u) / alpha));
}

bool FillColorTable(TIFF* tiff, PackedDib& dib, std::uint16_t photometric, std::uint16_t bitsPerSample) {
  if (photometric == PHOTOMETRIC_PALETTE) {
    const std::uint32_t entries = 1u << bitsPerSample;
    RGBQUAD* table = dib.ColorTable();
    std::uint16_t* red = nullptr;
    std::uint16_t* green = nullptr;
    std::uint16_t* blue = nullptr;
    if (!TIFFGetField(tiff, TIFFTAG_COLORMAP, &red, &green, &blue)) return false;
    // Some files store 8-bit levels in the 16-bit map, so the scale is chosen once for the whole
    // map. Wide levels are scaled, 65535 to 255 and 32768 to 127; narrow ones are used as they
    // are.
    const bool wide = CheckColormap(entries, red, green, blue) == 16;
    auto level = [wide](std::uint16_t v) {
      return static_cast<std::uint8_t>(wide ? v * 255u / 65535u : v & 0xFF);
    };
    for (std::uint32_t i = entries; i-- > 0;) table[i] = {level(blue[i]), level(green[i]), level(red[i]), 0};
    return true;
  }
  // Grey pixels are copied unchanged whichever end is white; the difference is left to the colour
  // table.
  FillGreyRamp(dib, photometric == PHOTOMETRIC_MINISWHITE);
  return true;
}

}  // namespace

PackedDibPtr LoadTiffFromMemory(const void* data, std::size_t size) {
  // Declared before tiff, because the handle keeps its address and must be closed first.
  TiffMemory memory{static_cast<const std::uint8_t*>(data), data ? size : 0, 0};
  auto tiff = OpenTiff(memory);
  if (!tiff) return nullptr;
  TIFF* t = tiff.get();

  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint16_t bitsPerSample = 1;
  std::uint16_t samplesPerPixel = 1;
  std::uint16_t planar = PLANARCONFIG_CONTIG;
  std::uint32_t rowsPerStrip = 0;
  std::uint16_t photometric = PHOTOMETRIC_MINISBLACK;
  // A missing width or height tag leaves the zero set above, which is refused below.
  TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &height);
  TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bitsPerSample);
  TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &samplesPerPixel);
  TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetFieldDefaulted(t, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
  TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photometric);
  // The loop at the end reads strips, so tiled files cannot be handled.
  if (width == 0 || height == 0 || TIFFIsTiled(t)) return nullptr;
  if (samplesPerPixel > 1 && planar != PLANARCONFIG_CONTIG) return nullptr;
  if (!AcceptPhotometric(t, photometric, samplesPerPixel)) {
    platform::DebugOutput(("libtiff: photometric form " + std::to_string(photometric) + " with " +
                           std::to_string(samplesPerPixel) + " samples is not supported\n").c_str());
    return nullptr;
  }

  // Must follow AcceptPhotometric, which may have switched the colour mode.
  const std::uint64_t scanline = TIFFScanlineSize64(t);
  RowForm form = RowForm::Bytes;
  int bits = 0;
  if (bitsPerSample == 8 && samplesPerPixel == 3) {
    form = RowForm::Rgb;
    bits = 24;
  } else if (bitsPerSample == 8 && samplesPerPixel == 4) {
    form = HasAssociatedAlpha(t) ? RowForm::PremultipliedRgba : RowForm::Rgba;
    bits = 32;
  } else if (samplesPerPixel == 1 && (bitsPerSample == 1 || bitsPerSample == 4 || bitsPerSample == 8)) {
    bits = bitsPerSample;  // packed the way a DIB packs them
  } else {
    platform::DebugOutput("libtiff: unsupported sample layout\n");
    return nullptr;
  }
  // The copy loops size their reads and writes by this equality. A 1-bit picture 10 pixels wide
  // needs (10 + 7) / 8 = 2 bytes a row, a 24-bit one 30.
  if (scanline != (std::uint64_t{width} * static_cast<std::uint32_t>(bits) + 7) / 8) {
    return nullptr;  // the file's rows are not the DIB's rows without their padding
  }

  PackedDibPtr dib = CreateDib(bits, height, width);
  if (!dib) return nullptr;
  if (bits <= 8 && !FillColorTable(t, *dib, photometric, bitsPerSample)) return nullptr;

  const std::uint64_t stripBytes = TIFFStripSize64(t);
  // An absent tag defaults to the largest 32-bit value, meaning one strip for the whole picture,
  // and is brought down to height here.
  if (rowsPerStrip == 0 || rowsPerStrip > height) rowsPerStrip = height;
  // Makes sure that a full strip of rows fits the buffer, so neither the read nor the row pointers
  // below pass its end.
  if (stripBytes == 0 || stripBytes > kMaxDibBytes || std::uint64_t{rowsPerStrip} * scanline > stripBytes) {
    return nullptr;
  }
  std::unique_ptr<std::uint8_t[]> strip(new (std::nothrow) std::uint8_t[stripBytes]());
  if (!strip) return nullptr;

  // The picture's first row goes to the last row of the block.
  for (std::uint32_t row = 0; row < height; row += rowsPerStrip) {
    // The last strip may be shorter: 100 rows in strips of 32 leave 4.
    const std::uint32_t rows = std::min(rowsPerStrip, height - row);
    const tmsize_t want = static_cast<tmsize_t>(std::uint64_t{rows} * scanline);
    // One strip that fails to decode drops the whole picture.
    if (TIFFReadEncodedStrip(t, TIFFComputeStrip(t, row, 0), strip.get(), want) == -1) return nullptr;
    for (std::uint32_t r = 0; r < rows; ++r) {
      const std::uint8_t* in = strip.get() + std::uint64_t{r} * scanline;
      // With height 100, the first row of the strip at row 32 goes to Row(67).
      std::uint8_t* out = dib->Row(height - 1 - (row + r));
      switch (form) {
        case RowForm::Rgb:
          for (std::uint32_t x = 0; x < width; ++x, in += 3, out += 3) {
            // TIFF stores red first, the DIB blue first.
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
          }
          break;
        case RowForm::Rgba:
          for (std::uint32_t x = 0; x < width; ++x, in += 4, out += 4) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = in[3];
          }
          break;
        case RowForm::PremultipliedRgba:
          for (std::uint32_t x = 0; x < width; ++x, in += 4, out += 4) {
            // Colours are divided by alpha, so both four-sample forms give the DIB straight alpha.
            out[0] = Unpremultiply(in[2], in[3]);
            out[1] = Unpremultiply(in[1], in[3]);
            out[2] = Unpremultiply(in[0], in[3]);
            out[3] = in[3];
          }
          break;
        case RowForm::Bytes:
          // Copies only the pixel bytes; any padding at the end of the DIB row is left alone.
          std::memcpy(out, in, static_cast<std::size_t>(scanline));
          break;
      }
    }
  }
  return dib;
}

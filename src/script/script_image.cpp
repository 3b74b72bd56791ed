/*
 * Turns a base name into a surface by trying the extensions in table order and handing the first
 * existing file to the decoder for its form. JPEG and TIFF pass through a packed DIB, BMP is read
 * straight from the file's bytes, and PNG has a loader of its own. Surfaces are held by an owning
 * pointer until the end, so a failed step releases them before the exception leaves.
 */
#include "script/script_image.h"

#include <cstdarg>
#include <cstring>
#include <memory>

#include "archive/archive.h"
#include "archive/image_decode.h"
#include "dxdraw/surface.h"
#include "foundation/exception.h"
#include "foundation/format.h"
#include "textscript/file_history.h"

namespace {

// The source name and line numbers below are fixed values carried by the exceptions; they don't
// follow the lines of this code, so editing it needs no change here.
constexpr const char* kSource = "script/scr_gui";
constexpr int kJpegErrorLine = 557;
constexpr int kTiffErrorLine = 570;
constexpr int kBmpErrorLine = 590;
constexpr int kNotFoundLine = 613;
constexpr std::size_t kBmpFileHeaderBytes = 14;

enum class Form { Jpeg, Tiff, Png, Bmp };
struct Extension {
  const char* suffix;
  Form form;
};
// The order in which a base name is tried.
constexpr Extension kExtensions[] = {
    {".jpg", Form::Jpeg}, {".tif", Form::Tiff}, {".png", Form::Png}, {".bmp", Form::Bmp}};

struct Entry {
  std::unique_ptr<std::uint8_t[]> bytes;
  std::uint32_t size = 0;
};

Entry ReadEntry(IArchive* archive, const char* file) {
  Entry entry;
  entry.bytes.reset(LoadFileToMemory(archive, file, nullptr, &entry.size));
  return entry;
}

// Surfaces are reference counted, so the owner gives up its reference instead of deleting.
struct SurfaceOwner {
  void operator()(DxDraw::DxSurface* surface) const { surface->Release(); }
};
using SurfacePtr = std::unique_ptr<DxDraw::DxSurface, SurfaceOwner>;

SurfacePtr NewSurface() { return SurfacePtr(DxDraw::CreateSurface(32)); }

// A decoded picture into a new surface; null when it did not decode.
SurfacePtr SurfaceFromDib(const PackedDib* dib) {
  if (!dib) return nullptr;
  const BITMAPINFOHEADER& h = dib->header;
  // A negative height marks a DIB stored top row first, so -600 counts as 600 rows. It is widened
  // to 64 bits before the sign changes, since the lowest 32-bit value has no positive counterpart.
  std::uint64_t bytes = PackedDibBytes(h.biBitCount, h.biWidth, h.biHeight < 0 ? -std::int64_t{h.biHeight} : h.biHeight,
                                       dib->ColorCount());
  SurfacePtr surface = NewSurface();
  // A computed size of 0 counts as a failed decode, and the new surface is released on the way
  // out.
  if (bytes == 0 || !surface->LoadDIB(reinterpret_cast<const std::uint8_t*>(dib), bytes)) return nullptr;
  return surface;
}

// A BMP file's sizes and header are checked before its rows are read.
SurfacePtr SurfaceFromBmp(const Entry& entry) {
  // The order matters: the size is tested before the signature is compared, so a short or empty
  // entry is never read past its end.
  if (!entry.bytes || entry.size < kBmpFileHeaderBytes + kInfoHeaderBytes || std::memcmp(entry.bytes.get(), "BM", 2) != 0)
    return nullptr;
  SurfacePtr surface = NewSurface();
  if (!surface->LoadPicture(entry.bytes.get(), entry.size)) return nullptr;
  return surface;
}

SurfacePtr LoadForm(IArchive* archive, const char* name, const std::string& file, Form form) {
  switch (form) {
    case Form::Jpeg: {
      Entry entry = ReadEntry(archive, file.c_str());
      // An entry that could not be read gives a null dib and then a null surface, so the single
      // test below covers both a failed read and a failed decode.
      PackedDibPtr dib = entry.bytes ? LoadJpegFromMemory(entry.bytes.get(), entry.size) : nullptr;
      SurfacePtr surface = SurfaceFromDib(dib.get());
      if (!surface) ThrowException(kSource, kJpegErrorLine, 0, nullptr, "Script Error: JPEG decode error '%s'.", name);
      return surface;
    }
    case Form::Tiff: {
      Entry entry = ReadEntry(archive, file.c_str());
      PackedDibPtr dib = entry.bytes ? LoadTiffFromMemory(entry.bytes.get(), entry.size) : nullptr;
      SurfacePtr surface = SurfaceFromDib(dib.get());
      if (!surface)
        ThrowException(kSource, kTiffErrorLine, 0, nullptr, "Script Error: file not found '%s'.", file.c_str());
      return surface;
    }
    case Form::Png:
      return SurfacePtr(DxDraw::LoadSurfaceArchive_Dx(archive, file.c_str()));
    case Form::Bmp: {
      // The temporary Entry lives until the end of this statement, so its bytes outlast the
      // loading.
      SurfacePtr surface = SurfaceFromBmp(ReadEntry(archive, file.c_str()));
      if (!surface) ThrowException(kSource, kBmpErrorLine, 0, nullptr, "Script Error: BMP decode error '%s'.", name);
      return surface;
    }
  }
  return nullptr;
}

}  // namespace

DxDraw::DxSurface* LoadScriptImage(IArchive* archive, const char* name, bool optional, bool record) {
  // Without the archive (a data file that is not there) nothing is found.
  if (archive) {
    for (const Extension& extension : kExtensions) {
      std::string file = FormatString("%s%s", name, extension.suffix);
      // Only the first existing file counts: with both a .jpg and a .png present the .jpg is
      // loaded, and if it is damaged the .png is not tried.
      if (!archive->Exists(file.c_str())) continue;
      // Recorded before decoding, so the history also holds the name of a picture that then fails
      // to load.
      if (record) RecordImageName(file.c_str());
      // release() passes the one reference on to the caller.
      return LoadForm(archive, name, file, extension.form).release();
    }
  }
  if (optional) return nullptr;
  ThrowException(kSource, kNotFoundLine, 0, nullptr, "Script Error: file not found '%s'.", name);
}

std::string FormatString(const char* format, ...) {
  std::va_list args;
  va_start(args, format);
  std::string text = FormatTextV(format, args);
  va_end(args);
  return text;
}

// Decoding PNG, JPEG and TIFF files held in memory into PackedDibs (see archive/image_dib.h for
// the form and for BMP file images, which are used as they are stored).
//
// Every decoder gives null for a file it cannot decode, and never returns a picture that failed
// half-way. A libpng error shows a box captioned "libpng error" (its warnings go to the debug
// output); a libjpeg error or warning shows the library's message in a box captioned "JPEG
// Library Error"; libtiff's errors go to the debug output. Each decode keeps its own state, so
// decoders may run on any thread.
#pragma once

#include <cstddef>

#include "archive/image_dib.h"

struct IArchive;

// Palette and grey pictures keep a colour table at 1, 4 or 8 bits (2-bit ones become 8-bit with
// a four-entry ramp); pictures with transparency or alpha become 32-bit blue-green-red-alpha, RGB
// pictures 24-bit; 16-bit channels are cut to 8 bits. Image size and resolution are 0 and
// biClrUsed is the colour table's entry count.
PackedDibPtr DecodePngToDib(const void* data, std::size_t size);

// Reads the entry and decodes it as a PNG; null when the entry is missing or does not decode.
PackedDibPtr LoadPngFromArchive(IArchive* archive, const char* name);

// Always 24-bit blue-green-red (grey pictures have equal channels); image size = stride * height.
// A file that ends early (where libjpeg is given an end-of-image marker) and CMYK pictures give
// null.
PackedDibPtr LoadJpegFromMemory(const void* data, std::size_t size);

// 8-bit RGB becomes 24-bit, 8-bit RGBA 32-bit (the fourth sample in the alpha byte); one sample
// of 1, 4 or 8 bits keeps its bit count with the file's colour map (palette pictures) or a grey
// ramp (inverted for MinIsWhite). Other layouts (16-bit samples, RGB below 8 bits, separate
// planes, tiles) give null. The header is CreateDib's: image size = bits * width * height / 8 and
// 2834 pixels per metre.
PackedDibPtr LoadTiffFromMemory(const void* data, std::size_t size);

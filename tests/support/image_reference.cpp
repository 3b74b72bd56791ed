/*
 * Decodes a JPEG held in memory with libjpeg alone, row by row, into one buffer without padding
 * between the rows.
 */
#include "support/image_reference.h"

#include <cstdio>  // jpeglib.h needs FILE

#include <jpeglib.h>

namespace support {

void LibjpegDecode(const std::string& file, int outColorSpace, std::vector<std::uint8_t>& out) {
  jpeg_decompress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(file.data()), file.size());
  jpeg_read_header(&info, TRUE);
  // Set after the header is read, which fills in a default, and before the start, which works out
  // the components of an output pixel from it.
  info.out_color_space = static_cast<J_COLOR_SPACE>(outColorSpace);
  jpeg_start_decompress(&info);
  const std::size_t rowBytes = std::size_t{info.output_width} * info.output_components;
  out.resize(rowBytes * info.output_height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out.data() + info.output_scanline * rowBytes;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
}

}  // namespace support

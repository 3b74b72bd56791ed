// Decodes arbitrary bytes as a JPEG file.
#include <cstddef>
#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE

#include <jpeglib.h>

#include <csetjmp>

#include "archive/image_decode.h"
#include "decoded_picture.h"
#include "support/quiet_reports.h"

namespace {

// One header reader for the whole run, to tell the pictures that would take long to decode.
struct HeaderPeek {
  jpeg_decompress_struct info;
  jpeg_error_mgr error;
  std::jmp_buf jump;
};

HeaderPeek g_peek;

[[noreturn]] void PeekErrorExit(j_common_ptr) { std::longjmp(g_peek.jump, 1); }
void PeekMessage(j_common_ptr, int) {}

// Decoding is linear in the picture, so a picture over 256 K pixels only costs time. One too
// large for a block is still decoded: the decoder refuses it before it starts.
bool SlowToDecode(const std::uint8_t* data, std::size_t size) {
  if (setjmp(g_peek.jump)) {
    jpeg_abort_decompress(&g_peek.info);
    return false;
  }
  jpeg_mem_src(&g_peek.info, data, static_cast<unsigned long>(size));
  bool slow = false;
  if (jpeg_read_header(&g_peek.info, TRUE) == JPEG_HEADER_OK) {
    const std::uint32_t width = g_peek.info.image_width;
    const std::uint32_t height = g_peek.info.image_height;
    slow = std::uint64_t{width} * height > (1u << 18) && PackedDibBytes(24, width, height, 0) != 0;
  }
  jpeg_abort_decompress(&g_peek.info);
  return slow;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  support::SilenceReports();
  g_peek.info.err = jpeg_std_error(&g_peek.error);
  g_peek.error.error_exit = PeekErrorExit;
  g_peek.error.emit_message = PeekMessage;
  jpeg_create_decompress(&g_peek.info);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (SlowToDecode(data, size)) return 0;
  TouchPicture(LoadJpegFromMemory(data, size).get());
  return 0;
}

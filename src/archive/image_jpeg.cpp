#include <cstdio>  // jpeglib.h needs FILE

#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>

#include "archive/image_decode.h"
#include "platform/debug_output.h"
#include "platform/message_box.h"

namespace {

struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  bool boxShown;
};

// Hands libjpeg the whole block once; when it asks for more, the file was cut off and it gets
// an end-of-image marker instead.
struct JpegSource {
  jpeg_source_mgr manager;
  const JOCTET* data;
  std::size_t size;
  bool supplied;
  bool truncated;
};

// A progressive file may hold any number of scans, each of which walks the whole picture: 100 KB
// of empty scans keep libjpeg busy for a minute. Encoders write 6 to 10 scans (a few dozen when
// scans are tuned), so a picture of more is refused.
constexpr int kMaxScans = 64;

// Our message in libjpeg's add-on table, so that it reaches the error box like the library's own.
constexpr int kJpegTooManyScans = 1000;
const char* const kJpegAddonMessages[] = {"Scan number %d exceeds the limit of %d scans", nullptr};

void JpegProgress(j_common_ptr common) {
  auto* info = reinterpret_cast<j_decompress_ptr>(common);
  if (info->input_scan_number > kMaxScans) ERREXIT2(info, kJpegTooManyScans, info->input_scan_number, kMaxScans);
}

bool IsRestartMarker(JOCTET marker) { return marker >= JPEG_RST0 && marker <= JPEG_RST0 + 7; }

// The scans (start-of-scan markers) of a file, counted by walking its segments as libjpeg reads
// them. Setting up a progressive picture allocates and clears every coefficient of it before
// the first scan is read, so a file of too many scans is refused before that; the progress
// monitor above stays the bound for what libjpeg itself reads.
int CountScans(const JOCTET* data, std::size_t size) {
  constexpr JOCTET kStartOfScan = 0xDA;
  int scans = 0;
  std::size_t i = 2;  // past the start-of-image marker
  while (i + 1 < size) {
    if (data[i] != 0xFF || data[i + 1] == 0xFF) {  // bytes between segments, fill bytes
      ++i;
      continue;
    }
    const JOCTET marker = data[i + 1];
    i += 2;
    if (marker == JPEG_EOI) break;
    if (marker == 0x00 || marker == 0x01 || marker == 0xD8 || IsRestartMarker(marker)) continue;  // no length
    if (i + 1 >= size) break;
    i += static_cast<std::size_t>(data[i] << 8 | data[i + 1]);
    if (marker != kStartOfScan) continue;
    ++scans;
    // The coded data runs to the next marker that is neither a stuffed zero nor a restart.
    while (i + 1 < size && !(data[i] == 0xFF && data[i + 1] != 0 && !IsRestartMarker(data[i + 1]))) ++i;
  }
  return scans;
}

// Everything one decode owns. Only plain data lives here and in DecodeScanlines, since a libjpeg
// error comes back to DecodeScanlines through longjmp.
struct JpegDecode {
  jpeg_decompress_struct info;
  JpegError error;
  JpegSource source;
  jpeg_progress_mgr progress;
  PackedDib* dib;
};

// One box per decode: a cut-off file would otherwise show its warning and then the error that
// follows from it.
void JpegOutputMessage(j_common_ptr info) {
  auto* error = reinterpret_cast<JpegError*>(info->err);
  if (error->boxShown) return;
  error->boxShown = true;
  char text[JMSG_LENGTH_MAX];
  (*info->err->format_message)(info, text);
  platform::ShowMessageBox("JPEG Library Error", text, platform::MessageBoxButtons::Ok,
                           platform::MessageBoxIcon::Error);
}

[[noreturn]] void JpegErrorExit(j_common_ptr info) {
  (*info->err->output_message)(info);
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void JpegInitSource(j_decompress_ptr) {}
void JpegTermSource(j_decompress_ptr) {}

boolean JpegFillInputBuffer(j_decompress_ptr info) {
  static const JOCTET kEndOfImage[2] = {0xFF, JPEG_EOI};
  auto* source = reinterpret_cast<JpegSource*>(info->src);
  if (!source->supplied) {
    source->supplied = true;
    source->manager.next_input_byte = source->data;
    source->manager.bytes_in_buffer = source->size;
    if (source->size) return TRUE;
  }
  WARNMS(info, JWRN_JPEG_EOF);
  source->truncated = true;
  source->manager.next_input_byte = kEndOfImage;
  source->manager.bytes_in_buffer = sizeof kEndOfImage;
  return TRUE;
}

void JpegSkipInputData(j_decompress_ptr info, long count) {
  auto* source = reinterpret_cast<JpegSource*>(info->src);
  if (count <= 0) return;
  while (static_cast<unsigned long>(count) > source->manager.bytes_in_buffer) {
    count -= static_cast<long>(source->manager.bytes_in_buffer);
    JpegFillInputBuffer(info);
    if (source->truncated) return;  // the end-of-image marker stays to be read
  }
  source->manager.next_input_byte += count;
  source->manager.bytes_in_buffer -= static_cast<std::size_t>(count);
}

// Returns false when libjpeg reported an error (its box has been shown) or the picture was
// refused; d.dib is then freed by the caller.
bool DecodeScanlines(JpegDecode& d) {
  j_decompress_ptr info = &d.info;
  if (setjmp(d.error.jump)) return false;

  jpeg_create_decompress(info);
  info->src = &d.source.manager;
  info->progress = &d.progress;
  jpeg_read_header(info, TRUE);
  if (info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK) {
    platform::DebugOutput("JPEG: CMYK pictures are not supported\n");
    return false;
  }
  // Refused before libjpeg sets up the picture: a progressive file keeps every coefficient of it
  // in memory, several bytes per pixel, whatever few bytes the file itself holds.
  if (PackedDibBytes(24, info->image_width, info->image_height, 0) == 0) {
    platform::DebugOutput("JPEG: picture too large\n");
    return false;
  }
  if (CountScans(d.source.data, d.source.size) > kMaxScans) ERREXIT2(info, kJpegTooManyScans, kMaxScans + 1, kMaxScans);
  // Colour pictures come straight out as blue-green-red rows; grey ones are widened by hand.
  const bool grey = info->jpeg_color_space == JCS_GRAYSCALE;
  info->out_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
  jpeg_start_decompress(info);

  const JDIMENSION width = info->output_width;
  const JDIMENSION height = info->output_height;
  if (d.source.truncated) return false;  // a cut-off file is refused: decode no further
  JSAMPARRAY sample = grey ? (*info->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE, width, 1)
                           : nullptr;
  d.dib = AllocatePackedDib(24, width, height, 0).release();
  if (!d.dib) return false;

  // The first scanline is the top row, the last in the block.
  while (info->output_scanline < height) {
    std::uint8_t* out = d.dib->Row(height - 1 - info->output_scanline);
    jpeg_read_scanlines(info, grey ? sample : &out, 1);
    if (d.source.truncated) return false;
    if (!grey) continue;
    const JSAMPLE* in = sample[0];
    for (JDIMENSION x = 0; x < width; ++x, ++in, out += 3) out[0] = out[1] = out[2] = in[0];
  }
  jpeg_finish_decompress(info);
  return !d.source.truncated;
}

}  // namespace

PackedDibPtr LoadJpegFromMemory(const void* data, std::size_t size) {
  JpegDecode d{};
  d.info.err = jpeg_std_error(&d.error.manager);
  d.error.manager.error_exit = JpegErrorExit;
  d.error.manager.output_message = JpegOutputMessage;
  d.error.manager.addon_message_table = kJpegAddonMessages;
  d.error.manager.first_addon_message = kJpegTooManyScans;
  d.error.manager.last_addon_message = kJpegTooManyScans;
  d.progress.progress_monitor = JpegProgress;
  d.source.manager.init_source = JpegInitSource;
  d.source.manager.fill_input_buffer = JpegFillInputBuffer;
  d.source.manager.skip_input_data = JpegSkipInputData;
  d.source.manager.resync_to_restart = jpeg_resync_to_restart;
  d.source.manager.term_source = JpegTermSource;
  d.source.data = static_cast<const JOCTET*>(data);
  d.source.size = data ? size : 0;

  const bool decoded = DecodeScanlines(d);
  jpeg_destroy_decompress(&d.info);
  PackedDibPtr dib(d.dib);
  if (!decoded) return nullptr;
  dib->header.biSizeImage = dib->Stride() * static_cast<std::uint32_t>(dib->header.biHeight);
  return dib;
}

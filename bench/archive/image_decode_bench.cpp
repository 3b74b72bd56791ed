// Decoding an 800 x 600 picture into a PackedDib, against each library's own decode of the same
// file into a plain buffer.
#include <benchmark/benchmark.h>

#include <cstdio>  // jpeglib.h needs FILE

#include <jpeglib.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "archive/image_decode.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Smooth gradients with some texture, like a background picture.
std::vector<std::uint8_t> Picture() {
  std::vector<std::uint8_t> rgb(std::size_t{kWidth} * kHeight * 3);
  std::uint32_t noise = 12345;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      noise = noise * 1103515245 + 12345;
      std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * kWidth + x) * 3];
      p[0] = static_cast<std::uint8_t>(x * 255 / kWidth + (noise >> 28));
      p[1] = static_cast<std::uint8_t>(y * 255 / kHeight + (noise >> 29));
      p[2] = static_cast<std::uint8_t>((x + y) / 6);
    }
  }
  return rgb;
}

std::string EncodePng() {
  const std::vector<std::uint8_t> rgb = Picture();
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kWidth;
  image.height = kHeight;
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr);
  std::string out(size, '\0');
  png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr);
  out.resize(size);
  return out;
}

std::string EncodeJpeg() {
  const std::vector<std::uint8_t> rgb = Picture();
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = kWidth;
  info.image_height = kHeight;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(&rgb[std::size_t{info.next_scanline} * kWidth * 3]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string out(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return out;
}

struct PngSource {
  const std::string* file;
  std::size_t at;
};

// libpng's row reader into a plain buffer, top row first.
void LibraryPngDecode(const std::string& file, std::vector<std::uint8_t>& out) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  PngSource source{&file, 0};
  png_set_read_fn(png, &source, [](png_structp p, png_bytep data, png_size_t length) {
    auto* s = static_cast<PngSource*>(png_get_io_ptr(p));
    std::memcpy(data, s->file->data() + s->at, length);
    s->at += length;
  });
  png_read_info(png, info);
  png_set_bgr(png);
  png_read_update_info(png, info);
  const std::size_t rowBytes = png_get_rowbytes(png, info);
  for (int y = 0; y < kHeight; ++y) png_read_row(png, &out[y * rowBytes], nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
}

// libjpeg's decode into a plain buffer, top row first.
void LibraryJpegDecode(const std::string& file, std::vector<std::uint8_t>& out) {
  jpeg_decompress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(file.data()), file.size());
  jpeg_read_header(&info, TRUE);
  jpeg_start_decompress(&info);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = &out[std::size_t{info.output_scanline} * kWidth * 3];
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
}

void BM_DecodePngToDib(benchmark::State& state) {
  const std::string file = EncodePng();
  for (auto _ : state) {
    PackedDibPtr dib = DecodePngToDib(file.data(), file.size());
    benchmark::DoNotOptimize(dib.get());
  }
}
BENCHMARK(BM_DecodePngToDib)->Unit(benchmark::kMillisecond);

void BM_LibpngIntoBuffer(benchmark::State& state) {
  const std::string file = EncodePng();
  std::vector<std::uint8_t> out(std::size_t{kWidth} * kHeight * 3);
  for (auto _ : state) {
    LibraryPngDecode(file, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_LibpngIntoBuffer)->Unit(benchmark::kMillisecond);

void BM_LoadJpegFromMemory(benchmark::State& state) {
  const std::string file = EncodeJpeg();
  for (auto _ : state) {
    PackedDibPtr dib = LoadJpegFromMemory(file.data(), file.size());
    benchmark::DoNotOptimize(dib.get());
  }
}
BENCHMARK(BM_LoadJpegFromMemory)->Unit(benchmark::kMillisecond);

void BM_LibjpegIntoBuffer(benchmark::State& state) {
  const std::string file = EncodeJpeg();
  std::vector<std::uint8_t> out(std::size_t{kWidth} * kHeight * 3);
  for (auto _ : state) {
    LibraryJpegDecode(file, out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_LibjpegIntoBuffer)->Unit(benchmark::kMillisecond);

}  // namespace

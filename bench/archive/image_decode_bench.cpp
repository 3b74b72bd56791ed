// Decoding pictures into PackedDibs, each timed in alternation with the library's own decode of the
// same file into a plain buffer, over several repetitions: an 800 x 600 background as PNG and
// JPEG, and a 300 x 600 character layer as an RGBA PNG. After the runs it prints each ratio.
#include <benchmark/benchmark.h>

#include <cstdio>  // jpeglib.h needs FILE

#include <jpeglib.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "../pixel/game_pictures.h"
#include "../pixel/interleaved.h"
#include "archive/image_decode.h"
#include "support/image_reference.h"
#include "support/image_writer.h"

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

std::string EncodePng(const std::vector<std::uint8_t>& pixels, int width, int height, png_uint_32 format) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = format;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::string out(size, '\0');
  png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
  out.resize(size);
  return out;
}

std::string BackgroundPng() { return EncodePng(Picture(), kWidth, kHeight, PNG_FORMAT_RGB); }

// A character layer as the game's pictures store it: RGBA, alpha = 255 - T.
std::string CharacterLayerPng() {
  constexpr int kLayerWidth = 300, kLayerHeight = 600;
  std::vector<std::uint32_t> layer =
      game_pictures::Layer(kLayerWidth, kLayerHeight, 5, game_pictures::CharacterLayer);
  std::vector<std::uint8_t> rgba;
  rgba.reserve(layer.size() * 4);
  for (std::uint32_t p : layer)
    for (std::uint32_t byte : {p >> 16, p >> 8, p, 255 - (p >> 24)}) rgba.push_back(std::uint8_t(byte));
  return EncodePng(rgba, kLayerWidth, kLayerHeight, PNG_FORMAT_RGBA);
}

std::string EncodeJpeg() { return support::WriteJpeg({kWidth, kHeight, 3, Picture(), 90}); }

struct PngSource {
  const std::string* file;
  std::size_t at;
};

// libpng's row reader into a plain buffer (as large as the picture), top row first.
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
  for (png_uint_32 y = 0; y < png_get_image_height(png, info); ++y) png_read_row(png, &out[y * rowBytes], nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
}

// Our decode against the library's of the same file.
void PngVersusLibpng(benchmark::State& state, const char* name, std::string (*encode)()) {
  const std::string file = encode();
  std::vector<std::uint8_t> out(std::size_t{kWidth} * kHeight * 4);
  interleaved::Versus(
      state, name, [&] { benchmark::DoNotOptimize(DecodePngToDib(file.data(), file.size()).get()); },
      [&] { LibraryPngDecode(file, out); });
}

void BM_JpegVersusLibjpeg(benchmark::State& state) {
  const std::string file = EncodeJpeg();
  std::vector<std::uint8_t> out(std::size_t{kWidth} * kHeight * 3);
  interleaved::Versus(
      state, "jpeg", [&] { benchmark::DoNotOptimize(LoadJpegFromMemory(file.data(), file.size()).get()); },
      [&] { support::LibjpegDecode(file, JCS_RGB, out); });
}

BENCHMARK_CAPTURE(PngVersusLibpng, Background, "png background", BackgroundPng)->Apply(interleaved::Repeated);
BENCHMARK_CAPTURE(PngVersusLibpng, CharacterLayerRgba, "png character", CharacterLayerPng)->Apply(interleaved::Repeated);
BENCHMARK(BM_JpegVersusLibjpeg)->Apply(interleaved::Repeated);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::printf("\nFastest decode of each and its ratio to the library's own decode timed beside it:\n");
  interleaved::PrintRatio("PNG, 800 x 600 RGB background", "png background", "libpng rows", 0);
  interleaved::PrintRatio("PNG, 300 x 600 RGBA character layer", "png character", "libpng rows", 0);
  interleaved::PrintRatio("JPEG, 800 x 600 background", "jpeg", "libjpeg scanlines", 0);
  benchmark::Shutdown();
  return 0;
}

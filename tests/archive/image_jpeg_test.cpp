/*
 * Runs LoadJpegFromMemory on files made in memory and checks either the 24-bit block or the way it
 * fails. Good pictures are compared with libjpeg's own decode of the same bytes, because JPEG is
 * lossy and the source pixels would not match exactly. Failures take two routes: errors and
 * warnings of libjpeg show a message box, while pictures refused for their size or colour form
 * leave only a debug line. The recorders that catch these are created before each call they
 * observe.
 */
#include <gtest/gtest.h>

#include <cstdio>  // jpeglib.h needs FILE

#include <jpeglib.h>

#include <string>
#include <vector>

#include "archive/image_decode.h"
#include "platform/debug_output.h"
#include "platform/message_box.h"
#include "support/image_reference.h"
#include "support/image_writer.h"
#include "support/temp_dir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Gives interleaved samples, top row first and without padding. Sums above 255 wrap: x = 6, y = 8,
// c = 2 gives 540, stored as 28, so larger pictures also contain sharp edges.
Bytes Gradient(std::uint32_t width, std::uint32_t height, int components) {
  Bytes pixels;
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      for (int c = 0; c < components; ++c) pixels.push_back(static_cast<std::uint8_t>(x * 40 + y * 20 + c * 70));
    }
  }
  return pixels;
}

// Checks the header of a JPEG block. Unlike CreateDib's, its image size counts the padded rows and
// its resolution is 0, so the two kinds of header can't share one check.
void ExpectJpegHeader(const PackedDib& dib, std::int32_t width, std::int32_t height, std::uint32_t stride) {
  const BITMAPINFOHEADER& h = dib.header;
  EXPECT_EQ(h.biSize, 40u);
  EXPECT_EQ(h.biWidth, width);
  EXPECT_EQ(h.biHeight, height);
  EXPECT_EQ(h.biPlanes, 1);
  EXPECT_EQ(h.biBitCount, 24);
  EXPECT_EQ(h.biCompression, 0u);
  EXPECT_EQ(h.biSizeImage, stride * static_cast<std::uint32_t>(height));
  EXPECT_EQ(h.biXPelsPerMeter, 0);
  EXPECT_EQ(h.biClrUsed, 0u);
  EXPECT_EQ(dib.Stride(), stride);
}

TEST(LoadJpegFromMemory, GreyPictureOfWidthFiveGivesEqualChannelsAndPaddedRows) {
  const std::string file = support::WriteJpeg({5, 3, 1, Gradient(5, 3, 1)});
  support::AddFuzzSeed("jpeg_fuzz", "grey5", file);
  Bytes reference;
  // The reference holds one byte per pixel, top row first and unpadded, which is why it is indexed
  // by y * 5 + x below.
  support::LibjpegDecode(file, JCS_GRAYSCALE, reference);
  platform::MessageBoxRecorder boxes;
  PackedDibPtr dib = LoadJpegFromMemory(file.data(), file.size());
  ASSERT_NE(dib, nullptr);
  EXPECT_TRUE(boxes.Boxes().empty());
  // Five pixels of 3 bytes make 15, padded to 16; the byte left over is checked at the end of each
  // row.
  ExpectJpegHeader(*dib, 5, 3, 16);
  for (std::uint32_t y = 0; y < 3; ++y) {
    const std::uint8_t* row = dib->Row(2 - y);  // the first scanline is the last row
    for (std::uint32_t x = 0; x < 5; ++x) {
      const std::uint8_t grey = reference[y * 5 + x];
      EXPECT_EQ(row[3 * x], grey);
      EXPECT_EQ(row[3 * x + 1], grey);
      EXPECT_EQ(row[3 * x + 2], grey);
    }
    EXPECT_EQ(row[15], 0);
  }
}

TEST(LoadJpegFromMemory, ColourPicturesComeOutBlueGreenRed) {
  // Baseline and progressive files must give the same layout, each measured against its own
  // reference.
  for (bool progressive : {false, true}) {
    const std::string file = support::WriteJpeg({7, 9, 3, Gradient(7, 9, 3), 90, progressive});
    support::AddFuzzSeed("jpeg_fuzz", progressive ? "rgb7x9_progressive" : "rgb7x9", file);
    Bytes reference;
    support::LibjpegDecode(file, JCS_RGB, reference);
    platform::MessageBoxRecorder boxes;
    PackedDibPtr dib = LoadJpegFromMemory(file.data(), file.size());
    ASSERT_NE(dib, nullptr);
    EXPECT_TRUE(boxes.Boxes().empty());
    ExpectJpegHeader(*dib, 7, 9, 24);
    for (std::uint32_t y = 0; y < 9; ++y) {
      const std::uint8_t* row = dib->Row(8 - y);
      for (std::uint32_t x = 0; x < 7; ++x) {
        // Reference rows are 21 bytes long and the block's are 24, so each side needs its own
        // index: pixel x = 2, y = 1 starts at (7 + 2) * 3 = 27 here and at byte 6 of its row in
        // the block.
        const std::uint8_t* rgb = &reference[(y * 7 + x) * 3];
        EXPECT_EQ(row[3 * x], rgb[2]);
        EXPECT_EQ(row[3 * x + 1], rgb[1]);
        EXPECT_EQ(row[3 * x + 2], rgb[0]);
      }
      for (int pad = 21; pad < 24; ++pad) EXPECT_EQ(row[pad], 0);
    }
  }
}

TEST(LoadJpegFromMemory, DamagedDataThatStillDecodesShowsTheWarningOnce) {
  std::string file = support::WriteJpeg({16, 16, 3, Gradient(16, 16, 3)});
  // Stray bytes after the first segment (APP0 of 16 bytes): libjpeg warns and decodes on.
  ASSERT_EQ(file.substr(2, 2), "\xFF\xE0");
  // The start marker takes 2 bytes, the APP0 marker 2 and the segment 16, so offset 20 is where
  // the next marker was expected.
  file.insert(20, "\x01\x02\x03");
  platform::MessageBoxRecorder boxes;
  EXPECT_NE(LoadJpegFromMemory(file.data(), file.size()), nullptr);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].caption, "JPEG Library Error");
}

TEST(LoadJpegFromMemory, CutOffFilesGiveNullWithTheLibraryBox) {
  const std::string file = support::WriteJpeg({16, 16, 3, Gradient(16, 16, 3)});
  // Cuts of 0 and 1 don't even hold the start marker, and 2 holds nothing else. The last one drops
  // just the two-byte end marker: a file with its whole scan data still counts as cut off.
  for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{100}, file.size() / 2,
                          file.size() - 2}) {
    // A recorder per round, so that the count of one box belongs to this cut alone.
    platform::MessageBoxRecorder boxes;
    EXPECT_EQ(LoadJpegFromMemory(file.data(), cut), nullptr) << cut;
    ASSERT_EQ(boxes.Boxes().size(), 1u) << cut;
    EXPECT_EQ(boxes.Boxes()[0].caption, "JPEG Library Error");
    EXPECT_EQ(boxes.Boxes()[0].icon, platform::MessageBoxIcon::Error);
    EXPECT_FALSE(boxes.Boxes()[0].text.empty());
  }
}

TEST(LoadJpegFromMemory, OtherFilesGiveNullWithTheBox) {
  std::string corrupt = support::WriteJpeg({8, 8, 3, Gradient(8, 8, 3)});
  const std::size_t frame = corrupt.find("\xFF\xC0");
  ASSERT_NE(frame, std::string::npos);
  // After the two marker bytes come 2 of length, 1 of precision, 2 of height and then the width,
  // at 7 and 8.
  corrupt[frame + 7] = corrupt[frame + 8] = 0;  // a width of 0
  const std::string files[] = {"\x89PNG\r\n\x1a\n not a jpeg", corrupt};
  for (const std::string& file : files) {
    platform::MessageBoxRecorder boxes;
    EXPECT_EQ(LoadJpegFromMemory(file.data(), file.size()), nullptr);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "JPEG Library Error");
  }
}

// A frame header that claims a picture far larger than any block: refused before libjpeg
// decodes anything (a progressive file would first have it hold every coefficient).
TEST(LoadJpegFromMemory, PicturesTooLargeForABlockAreRefusedBeforeDecoding) {
  for (bool progressive : {false, true}) {
    std::string file = support::WriteJpeg({8, 8, 3, Gradient(8, 8, 3), 90, progressive});
    // The frame marker differs by kind: C0 for baseline, C2 for progressive.
    const std::size_t frame = file.find(progressive ? "\xFF\xC2" : "\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    // Sizes are stored high byte first. 60000 x 60000 pixels of 3 bytes would take 10.8 billion
    // bytes.
    for (std::size_t at : {frame + 5, frame + 7}) {  // height, then width: 60000 each
      file[at] = static_cast<char>(60000 >> 8);
      file[at + 1] = static_cast<char>(60000 & 0xFF);
    }
    support::AddFuzzSeed("jpeg_fuzz", progressive ? "huge_progressive" : "huge", file);
    platform::MessageBoxRecorder boxes;
    platform::DebugCapture debug;
    EXPECT_EQ(LoadJpegFromMemory(file.data(), file.size()), nullptr) << progressive;
    // The loader itself turns the picture down, so the box of libjpeg's error route must stay
    // away.
    EXPECT_TRUE(boxes.Boxes().empty()) << progressive;
    EXPECT_NE(debug.Text().find("too large"), std::string::npos) << progressive;
  }
}

// A progressive grey picture of the given side made of scans without data: every scan walks the
// whole picture, so the decoder stops after a bounded number of them.
std::string ManyEmptyScans(int scans, std::uint16_t side) {
  auto segment = [](std::uint8_t marker, const std::string& body) {
    // The length field counts its own two bytes and the body, but not the marker: a body of 65
    // bytes gives 67.
    const std::size_t length = body.size() + 2;
    return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8), static_cast<char>(length)} + body;
  };
  std::string file = "\xFF\xD8";
  file += segment(0xDB, std::string(1, '\0') + std::string(64, '\x01'));                  // one quantisation table
  const char h = static_cast<char>(side >> 8), l = static_cast<char>(side & 0xFF);
  // 8-bit precision, height, width, then one component with id 1, sampling 1 x 1 and quantisation
  // table 0.
  file += segment(0xC2, std::string{'\x08', h, l, h, l, '\x01', '\x01', '\x11', '\x00'});  // SOF2
  // One code of length 1, standing for the symbol 0. The explicit length of 2 is needed because
  // the literal begins with a zero byte.
  file += segment(0xC4, std::string("\x00\x01", 2) + std::string(15, '\0') + std::string(1, '\0'));  // DC table
  // With marker and length field each scan is 10 bytes, which is how 10,000 of them fit in 100 KB.
  const std::string scan = segment(0xDA, std::string("\x01\x01\x00\x00\x00\x00", 6));  // DC first, no data
  for (int i = 0; i < scans; ++i) file += scan;
  return file + "\xFF\xD9";
}

TEST(LoadJpegFromMemory, AProgressivePictureOfEndlessScansStops) {
  // 10,000 scans of an 8192 x 8192 picture in 100 KB.
  const std::string file = ManyEmptyScans(10000, 8192);
  // The seed is a much smaller file, 64 pixels square, yet its 200 scans still pass the limit.
  support::AddFuzzSeed("jpeg_fuzz", "many_scans", ManyEmptyScans(200, 64));
  platform::MessageBoxRecorder boxes;
  EXPECT_EQ(LoadJpegFromMemory(file.data(), file.size()), nullptr);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].caption, "JPEG Library Error");
  // The refusal comes at the 65th scan, long before the other 9,935 are walked.
  EXPECT_EQ(boxes.Boxes()[0].text, "Scan number 65 exceeds the limit of 64 scans");
}

TEST(LoadJpegFromMemory, ScansAreCountedAsTheFileIsRead) {
  // Start-of-scan bytes inside a segment's payload are no scans.
  std::string real = support::WriteJpeg({7, 9, 3, Gradient(7, 9, 3), 90, true});
  std::string payload;
  for (int i = 0; i < 100; ++i) payload += "\xFF\xDA";
  // The payload goes in as an application segment right behind the start marker. Its 100 false
  // scan starts exceed the limit of 64, so a count made by searching the bytes would refuse this
  // good picture.
  real.insert(2, std::string{'\xFF', '\xEF', static_cast<char>((payload.size() + 2) >> 8),
                             static_cast<char>(payload.size() + 2)} + payload);
  struct Case {
    const char* name;
    std::string file;
    bool refused;  // by the scan limit
    // When false, the outcome is left open: for 64 empty scans it matters only that the limit did
    // not stop them.
    bool mustDecode;
  };
  const Case cases[] = {
      {"64 scans", ManyEmptyScans(64, 64), false, false},
      {"65 scans", ManyEmptyScans(65, 64), true, false},
      {"start-of-scan bytes in a segment", real, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::MessageBoxRecorder boxes;
    const bool decoded = LoadJpegFromMemory(c.file.data(), c.file.size()) != nullptr;
    bool refused = false;
    // Other boxes, such as a warning, may appear too, so the text is searched instead of counting
    // boxes.
    for (const auto& box : boxes.Boxes()) refused |= box.text.find("exceeds the limit") != std::string::npos;
    EXPECT_EQ(refused, c.refused);
    if (c.mustDecode) {
      EXPECT_TRUE(decoded);
    }
  }
}

TEST(LoadJpegFromMemory, CmykPicturesAreRefused) {
  const std::string file = support::WriteJpeg({4, 4, 4, Gradient(4, 4, 4)});
  support::AddFuzzSeed("jpeg_fuzz", "cmyk", file);
  platform::MessageBoxRecorder boxes;
  platform::DebugCapture debug;
  EXPECT_EQ(LoadJpegFromMemory(file.data(), file.size()), nullptr);
  // As with oversized pictures, this refusal shows no box and is seen only in the debug output.
  EXPECT_TRUE(boxes.Boxes().empty());
  EXPECT_NE(debug.Text().find("CMYK"), std::string::npos);
}

}  // namespace

/*
 * Checks how LoadScriptImage turns a base name into a surface: which extension wins, what a
 * missing or broken file leads to, and when the name enters the image history. Each test writes
 * small pictures into a temporary folder, and the fixture opens that folder as a recording archive
 * so the lookups can be compared as well. The image history is global, so it is emptied before and
 * after each test. A last test covers FormatString.
 */
#include "script/script_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dxdraw/surface.h"
#include "foundation/exception.h"
#include "platform/message_box.h"
#include "script_image_fixture.h"
#include "support/image_writer.h"
#include "support/surface_builder.h"
#include "support/temp_dir.h"
#include "textscript/file_history.h"

namespace {

using script_test::Rgb;
using script_test::SolidBmp;

// Each form in its own colour, so the pixel tells which file was loaded.
std::string RedJpeg() {
  support::JpegSpec spec;
  spec.width = 8;
  spec.height = 8;
  for (int i = 0; i < 64; ++i) spec.pixels.insert(spec.pixels.end(), {255, 0, 0});
  return support::WriteJpeg(spec);
}
std::string GreenTiff() {
  support::TiffSpec spec;
  spec.width = 2;
  spec.height = 2;
  spec.rowsPerStrip = 2;
  // Four RGB pixels in one strip, since rowsPerStrip equals the height.
  spec.pixels = {0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0};
  return support::WriteTiff(spec);
}
std::string BluePng() { return support::SolidPng(2, 2, 0x0000FF); }
std::string YellowBmp() { return SolidBmp(2, 2, 0xFFFF00); }

class ScriptImageTest : public ::testing::Test {
 protected:
  void SetUp() override { script_test::ClearImageHistory(); }
  void TearDown() override {
    if (archive_) archive_->Release();
    script_test::ClearImageHistory();
  }
  // Opened on first use and kept for the rest of the test, so its lookups pile up until a test
  // clears them. TearDown releases it only if it was opened.
  script_test::RecordingArchive* Archive() {
    if (!archive_) archive_ = script_test::OpenRecordingArchive(dir_.Path());
    return archive_;
  }
  // The colour at (0, 0) of the picture loaded for name, or 0 for none.
  std::uint32_t LoadedColour(const char* name) {
    // The third argument makes the picture optional, so a missing file comes back as null and not
    // as an exception. The test pictures are never black, which keeps 0 free to mean none.
    support::SurfaceRef surface(LoadScriptImage(Archive(), name, true, false));
    return surface.get() ? Rgb(support::Pixel32(*surface, 0, 0)) : 0;
  }
  // Loads the picture as required and hands the caught exception back, so a test can compare its
  // fields. If nothing is thrown, the test is marked as failed but goes on with an empty handle.
  ExceptionHandle Thrown(const char* name) {
    try {
      support::SurfaceRef surface(LoadScriptImage(Archive(), name, false, false));
    } catch (const ExceptionHandle& e) {
      return e;
    }
    ADD_FAILURE() << "no exception for " << name;
    return {};
  }

  support::TempDir dir_;
  script_test::RecordingArchive* archive_ = nullptr;
};

// The search stops at the first hit. TPB has no jpg, so it takes two lookups and comes back green
// from the tif, although a png and a bmp of that name exist too.
TEST_F(ScriptImageTest, TheFirstExtensionFoundInOrderJpgTifPngBmpIsLoaded) {
  struct Case {
    const char* name;
    std::vector<const char*> files;
    std::uint32_t colour;
    std::vector<std::string> lookups;
  };
  const Case cases[] = {
      {"ALL", {"jpg", "tif", "png", "bmp"}, 0xFF0000, {"ALL.jpg"}},
      {"TPB", {"tif", "png", "bmp"}, 0x00FF00, {"TPB.jpg", "TPB.tif"}},
      {"PB", {"png", "bmp"}, 0x0000FF, {"PB.jpg", "PB.tif", "PB.png"}},
      {"B", {"bmp"}, 0xFFFF00, {"B.jpg", "B.tif", "B.png", "B.bmp"}},
      {"NONE", {}, 0, {"NONE.jpg", "NONE.tif", "NONE.png", "NONE.bmp"}},
  };
  for (const Case& c : cases) {
    for (const char* ext : c.files) {
      std::string bytes = std::string(ext) == "jpg"   ? RedJpeg()
                          : std::string(ext) == "tif" ? GreenTiff()
                          : std::string(ext) == "png" ? BluePng()
                                                      : YellowBmp();
      dir_.Write(std::string(c.name) + "." + ext, bytes);
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Archive()->lookups.clear();
    std::uint32_t colour = LoadedColour(c.name);
    // JPEG is lossy; its red comes back near 255.
    if (c.colour == 0xFF0000) {
      // Red may drop to 0xF0, and the green and blue bytes together may not exceed 0x1010.
      EXPECT_GE(colour >> 16, 0xF0u);
      EXPECT_LE(colour & 0xFFFF, 0x1010u);
    } else {
      EXPECT_EQ(colour, c.colour);
    }
    EXPECT_EQ(Archive()->lookups, c.lookups);
  }
}

TEST_F(ScriptImageTest, TheSurfaceHoldsThePictureAt32BitsWithOneReference) {
  dir_.Write("PIC.bmp", SolidBmp(3, 2, 0x123456, 0));
  DxDraw::DxSurface* surface = LoadScriptImage(Archive(), "PIC", false, false);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->BitCount(), 32);
  EXPECT_EQ(surface->Width(), 3);
  EXPECT_EQ(surface->AbsHeight(), 2);
  // (2, 1) is the last pixel of the 3x2 picture. The surface's top byte counts transparency, so
  // the file's alpha of 0 is stored as 0xFF.
  EXPECT_EQ(support::Pixel32(*surface, 2, 1), 0xFF123456u);  // alpha 0: fully transparent
  // The single reference belongs to the caller, who has to release it.
  EXPECT_EQ(surface->references, 1u);
  surface->Release();
}

TEST_F(ScriptImageTest, AMissingPictureIsNullWhenOptionalAndThrowsWhenRequired) {
  EXPECT_EQ(LoadScriptImage(Archive(), "GONE", true, false), nullptr);
  ExceptionHandle e = Thrown("GONE");
  EXPECT_STREQ(e.source, "script/scr_gui");
  // Source, line and message are compared with fixed values, so they must stay the same wherever
  // the throwing code moves.
  EXPECT_EQ(e.line, 613);
  EXPECT_STREQ(e.message, "Script Error: file not found 'GONE'.");
}

// A null archive is a valid argument and acts like an archive without files: null for an optional
// picture, an exception for a required one.
TEST_F(ScriptImageTest, NoArchiveFindsNothing) {
  EXPECT_EQ(LoadScriptImage(nullptr, "SYSTEM", true, false), nullptr);
  EXPECT_THROW(LoadScriptImage(nullptr, "SYSTEM", false, false), ExceptionHandle);
}

// Optional covers only absence. A file that is found but cannot be decoded throws even with the
// third argument true, and the later extensions do not replace it.
TEST_F(ScriptImageTest, APictureThatDoesNotDecodeThrowsEvenWhenOptional) {
  std::string bmp = YellowBmp();
  std::string png = BluePng();
  struct Case {
    const char* file;
    std::string bytes;
    int line;
    const char* message;
  };
  // The 2x2 bitmap has 16 bytes of pixels; C.bmp loses the last four, one pixel, and D.bmp has its
  // BM signature overwritten. P.png ends shortly after the 8-byte PNG signature. A line of 0 means
  // that source and line are not compared.
  const Case cases[] = {
      {"J.jpg", "not a jpeg", 557, "Script Error: JPEG decode error 'J'."},
      {"T.tif", "II*\0broken", 570, "Script Error: file not found 'T.tif'."},
      {"P.png", png.substr(0, 20), 0, "LoadSurfaceArchive_Dx: file not found 'P.png'.\n"},
      // Too short for its headers, and a header whose rows run past the end of the entry.
      {"B.bmp", "BM\x10\0\0\0", 590, "Script Error: BMP decode error 'B'."},
      {"C.bmp", bmp.substr(0, bmp.size() - 4), 590, "Script Error: BMP decode error 'C'."},
      {"D.bmp", "XX" + bmp.substr(2), 590, "Script Error: BMP decode error 'D'."},
  };
  platform::MessageBoxRecorder boxes;  // the decoders' own error boxes
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    dir_.Write(c.file, c.bytes);
    // Takes one character, so "J.jpg" is loaded as "J".
    std::string base(c.file, 1);
    try {
      LoadScriptImage(Archive(), base.c_str(), true, false);
      ADD_FAILURE() << "no exception";
    } catch (const ExceptionHandle& e) {
      if (c.line) {
        EXPECT_STREQ(e.source, "script/scr_gui");
        EXPECT_EQ(e.line, c.line);
      }
      EXPECT_STREQ(e.message, c.message);
    }
  }
}

// A name is recorded only if the flag is set and a picture was loaded: QUIET lacks the flag, and
// NOTHING has the flag but no file.
TEST_F(ScriptImageTest, TheRecordFlagAddsTheBaseNameToTheImageHistory) {
  dir_.Write("KEPT.png", BluePng());
  dir_.Write("QUIET.png", BluePng());
  support::SurfaceRef kept(LoadScriptImage(Archive(), "KEPT", false, true));
  support::SurfaceRef quiet(LoadScriptImage(Archive(), "QUIET", false, false));
  EXPECT_TRUE(g_ImageHistory.Contains("KEPT"));
  EXPECT_FALSE(g_ImageHistory.Contains("QUIET"));
  EXPECT_EQ(LoadScriptImage(Archive(), "NOTHING", true, true), nullptr);
  EXPECT_FALSE(g_ImageHistory.Contains("NOTHING"));
}

TEST(FormatStringTest, FormatsTextsOfAnyLength) {
  EXPECT_EQ(FormatString("%s:%d", "GRP", 7), "GRP:7");
  EXPECT_EQ(FormatString("%s", ""), "");
  // The result is 1002 characters long, which a small fixed buffer would cut.
  std::string longName(1000, 'x');
  EXPECT_EQ(FormatString("[%s]", longName.c_str()), "[" + longName + "]");
}

}  // namespace

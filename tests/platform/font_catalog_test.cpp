/*
 * Checks which faces the catalogue offers for Japanese text and which font file a face name leads
 * to. The first tests read the fonts installed on the machine, so they need the IPA and DejaVu
 * families there. The last two narrow the search to a temporary folder through ScopedFontFolders,
 * which shows what is left when Japanese fonts, or fonts altogether, are absent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/font.h"
#include "platform/font_catalog.h"
#include "platform/text.h"
#include "support/temp_dir.h"

namespace {

bool Contains(const std::vector<std::string>& names, const char* name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(FontCatalog, ListsJapaneseFixedPitchFamiliesByTheirJapaneseNames) {
  std::vector<std::string> names = platform::JapaneseFixedPitchFontNames();
  EXPECT_TRUE(Contains(names, "IPAゴシック"));
  EXPECT_TRUE(Contains(names, "IPA明朝"));
  EXPECT_FALSE(Contains(names, "IPA Pゴシック"));     // proportional
  EXPECT_FALSE(Contains(names, "DejaVu Sans Mono"));  // no Japanese
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  // adjacent_find sees only equal neighbours, so it rules out duplicates only because the list is
  // sorted.
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
  // On Windows a leading '@' marks the vertical-writing variant of a face.
  for (const std::string& name : names) EXPECT_NE(name[0], '@') << name;
}

TEST(FontCatalog, ResolvesInstalledFacesAndFallsBackByKind) {
  struct Case {
    const char* face;
    const char* family;
  } cases[] = {
      {"ＭＳ ゴシック", "IPAGothic"},
      {"ＭＳ 明朝", "IPAMincho"},
      {"No Such Face", "IPAGothic"},
      {"", "IPAGothic"},
      {"Someone Mincho", "IPAMincho"},
      {"IPAゴシック", "IPAGothic"},  // by its Japanese name, as the settings list shows it
      {"IPA Pゴシック", "IPAPGothic"},
      {"dejavu sans mono", "DejaVu Sans Mono"},
      // Only 31 bytes of a face name count: the tail is cut at a character boundary.
      {"IPA明朝xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", "IPAMincho"},
  };
  // A face that is not installed still resolves: "Someone Mincho" gives the Mincho family, while
  // an empty or unknown name gives the Gothic one.
  for (const Case& c : cases) {
    std::optional<platform::FontFile> file = platform::FindFontFile(c.face);
    ASSERT_TRUE(file) << c.family;
    EXPECT_EQ(file->family, c.family) << c.family;
    EXPECT_TRUE(std::filesystem::exists(file->path)) << file->path;
  }
  EXPECT_EQ(std::filesystem::path(platform::FindFontFile("DejaVu Sans Mono")->path).filename(), "DejaVuSansMono.ttf");
}

TEST(FontCatalog, GothicPathIsTheFallbackFace) {
  std::string path = platform::JapaneseGothicFontPath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path, platform::FindFontFile("ＭＳ ゴシック")->path);
}

TEST(FontCatalog, WithoutJapaneseFontsAsciiStillRendersInAFixedPitchFont) {
  // Looked up before the folders are narrowed, because the link needs the path of the installed
  // file.
  std::string mono = platform::FindFontFile("DejaVu Sans Mono")->path;
  support::TempDir dir;
  std::filesystem::create_symlink(mono, dir / "mono.ttf");
  platform::ScopedFontFolders only({dir.Path()});
  EXPECT_TRUE(platform::JapaneseFixedPitchFontNames().empty());
  EXPECT_EQ(platform::JapaneseGothicFontPath(), "");
  // The Gothic path is empty here, yet Create falls back further, to a face without Japanese.
  std::unique_ptr<platform::Font> font = platform::Font::Create("ＭＳ ゴシック", 16);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->File().family, "DejaVu Sans Mono");
  EXPECT_FALSE(font->Bilevel('A').runs.empty());
  EXPECT_FALSE(font->Grey('A').bits.empty());
}

TEST(FontCatalog, NoFontsAtAllGiveNoFont) {
  support::TempDir dir;
  platform::ScopedFontFolders only({dir.Path()});
  EXPECT_FALSE(platform::FindFontFile("ＭＳ ゴシック"));
  EXPECT_FALSE(platform::Font::Create("ＭＳ ゴシック", 16));
}

}  // namespace

// The installed fonts, through fontconfig: the list the settings offer, and the file behind a
// face name. Names come and go in CP932; fontconfig itself speaks UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Family names (CP932) of the installed outline fonts that cover Japanese and have fixed pitch
// (spacing mono or dual), each once, sorted; names beginning with "@" are left out.
std::vector<std::string> JapaneseFixedPitchFontNames();

struct FontFile {
  std::string path;    // UTF-8 file name
  int index = 0;       // face inside the file
  std::string family;  // UTF-8 family name fontconfig reports first
};

// The file for a face name (CP932, at most 31 bytes are read). An installed family of that name
// is taken as it is; "ＭＳ ゴシック", "ＭＳ 明朝" and unknown names fall back to an installed
// Japanese fixed-pitch gothic or mincho face (mincho when the name says so), then to any
// fixed-pitch outline font. nullopt only when no outline font is installed at all.
std::optional<FontFile> FindFontFile(std::string_view faceCp932);

// The installed Japanese gothic face that unknown names fall back to, for renderers that load a
// font file themselves; empty when there is none.
std::string JapaneseGothicFontPath();

// Test seam: while it lives, the catalog sees only the fonts in these folders (UTF-8 paths).
class ScopedFontFolders {
 public:
  explicit ScopedFontFolders(const std::vector<std::string>& folders);
  ~ScopedFontFolders();
  ScopedFontFolders(const ScopedFontFolders&) = delete;
  ScopedFontFolders& operator=(const ScopedFontFolders&) = delete;
};

}  // namespace platform

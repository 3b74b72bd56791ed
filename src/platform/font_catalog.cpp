/*
 * Finds the font file behind a CP932 face name, using a list of outline faces read once from
 * fontconfig and sorted so that taking the first match is repeatable. The lookups hold g_mutex and
 * make sure LoadFaces has run before they search g_faces; the helpers expect the lock to be held
 * already. Names are converted between CP932 and UTF-8 at the public functions. FindFontFile
 * remembers each answer, a failed one included, until ScopedFontFolders switches the configuration
 * and clears both caches.
 */
#include "platform/font_catalog.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/text.h"

namespace platform {
namespace {

// LoadFaces drops faces without a family name, so families is never empty; ToFile and DisplayName
// rely on that when they call front().
struct Face {
  std::vector<std::string> families;  // UTF-8, in fontconfig's order
  // Entry i is the language of families[i]. The list may be shorter than families, so DisplayName
  // checks both sizes.
  std::vector<std::string> familyLangs;
  std::string path;
  int index = 0;
  bool fixedPitch = false;
  bool japanese = false;
  int weight = FC_WEIGHT_REGULAR;
  int slant = FC_SLANT_ROMAN;
};

// The catalog is read rarely (font creation, the settings list) but may be reached from more
// than one thread; one lock keeps the cached faces and the override consistent.
std::mutex g_mutex;
FcConfig* g_override = nullptr;  // owned; nullptr: the system configuration
bool g_loaded = false;
std::vector<Face> g_faces;
std::map<std::string, std::optional<FontFile>> g_resolved;

std::vector<std::string> Strings(FcPattern* pattern, const char* object) {
  std::vector<std::string> out;
  FcChar8* value = nullptr;
  // The strings belong to the pattern, so they are copied before LoadFaces destroys the font set.
  for (int i = 0; FcPatternGetString(pattern, object, i, &value) == FcResultMatch; ++i)
    out.emplace_back(reinterpret_cast<const char*>(value));
  return out;
}

int Integer(FcPattern* pattern, const char* object, int fallback) {
  int value = 0;
  return FcPatternGetInteger(pattern, object, 0, &value) == FcResultMatch ? value : fallback;
}

// Fontconfig keeps its configuration and caches until FcFini; the program hands them back at
// exit so that leak checks see only real leaks.
struct Session {
  ~Session() { FcFini(); }
};

void LoadFaces() {
  static Session session;
  if (g_loaded) return;
  // Set before the query, so a listing that fails is not tried again until ResetCache.
  g_loaded = true;
  g_faces.clear();
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
  // Fontconfig returns just the properties named here. One left out would look absent, and Integer
  // would give its fallback for every face.
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_FILE, FC_INDEX, FC_SPACING, FC_LANG,
                                          FC_WEIGHT, FC_SLANT, nullptr);
  FcFontSet* set = FcFontList(g_override, pattern, objects);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  if (!set) return;
  for (int i = 0; i < set->nfont; ++i) {
    FcPattern* font = set->fonts[i];
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
    Face face;
    face.families = Strings(font, FC_FAMILY);
    if (face.families.empty()) continue;
    face.familyLangs = Strings(font, FC_FAMILYLANG);
    face.path = reinterpret_cast<const char*>(file);
    face.index = Integer(font, FC_INDEX, 0);
    int spacing = Integer(font, FC_SPACING, FC_PROPORTIONAL);
    // Dual spacing counts as fixed pitch: such a font has two widths, one double the other, as
    // half-width and full-width characters need.
    face.fixedPitch = spacing == FC_MONO || spacing == FC_DUAL;
    FcLangSet* langs = nullptr;
    // The language set still belongs to the pattern and is not freed here.
    face.japanese = FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch &&
                    FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
    face.weight = Integer(font, FC_WEIGHT, FC_WEIGHT_REGULAR);
    face.slant = Integer(font, FC_SLANT, FC_SLANT_ROMAN);
    g_faces.push_back(std::move(face));
  }
  FcFontSetDestroy(set);
  // Deterministic choices: plain styles first, then by file name.
  std::sort(g_faces.begin(), g_faces.end(), [](const Face& a, const Face& b) {
    // False sorts before true, so upright faces lead. Weight then counts by its distance from
    // regular (80): medium (100) is 20 away and comes before bold (200) at 120.
    auto key = [](const Face& f) {
      return std::tuple(f.slant != FC_SLANT_ROMAN, std::abs(f.weight - FC_WEIGHT_REGULAR), f.path, f.index);
    };
    return key(a) < key(b);
  });
}

void ResetCache() {
  g_loaded = false;
  g_faces.clear();
  g_resolved.clear();
}

bool ContainsNoCase(std::string_view text, std::string_view word) {
  if (word.size() > text.size()) return false;
  for (std::size_t i = 0; i + word.size() <= text.size(); ++i)
    if (EqualsNoCaseUtf8(text.substr(i, word.size()), word)) return true;
  return false;
}

bool HasFamily(const Face& face, std::string_view name) {
  return std::any_of(face.families.begin(), face.families.end(),
                     [&](const std::string& f) { return EqualsNoCaseUtf8(f, name); });
}

bool IsKind(const Face& face, bool mincho) {
  const char* latin = mincho ? "Mincho" : "Gothic";
  // Family names are UTF-8, so the CP932 literal is converted before the search.
  const char* japanese = mincho ? "明朝" : "ゴシック";
  std::string japaneseUtf8 = Cp932ToUtf8(japanese);
  return std::any_of(face.families.begin(), face.families.end(), [&](const std::string& f) {
    return ContainsNoCase(f, latin) || f.find(japaneseUtf8) != std::string::npos;
  });
}

// The family is the first one listed, even when the face was matched by another of its names.
FontFile ToFile(const Face& face) { return FontFile{face.path, face.index, face.families.front()}; }

// The pointer leads into g_faces and lasts until ResetCache, so callers copy what they need before
// they release the lock.
template <typename Pred>
const Face* FirstFace(Pred pred) {
  for (const Face& face : g_faces)
    if (pred(face)) return &face;
  return nullptr;
}

// The kind is a preference: a request for gothic can return a mincho face when no fixed-pitch
// Japanese gothic is installed.
const Face* JapaneseFace(bool mincho) {
  if (const Face* f = FirstFace([&](const Face& x) { return x.japanese && x.fixedPitch && IsKind(x, mincho); })) return f;
  return FirstFace([](const Face& x) { return x.japanese && x.fixedPitch; });
}

// Japanese coverage outranks fixed pitch, so a proportional Japanese face is taken before a
// fixed-pitch Latin one. The last resort is the front of the sorted list, which makes nullptr mean
// an empty catalog.
const Face* FallbackFace(bool mincho) {
  if (const Face* f = JapaneseFace(mincho)) return f;
  if (const Face* f = FirstFace([](const Face& x) { return x.japanese; })) return f;
  if (const Face* f = FirstFace([](const Face& x) { return x.fixedPitch; })) return f;
  return g_faces.empty() ? nullptr : &g_faces.front();
}

std::optional<FontFile> Resolve(const std::string& faceUtf8) {
  LoadFaces();
  // The two faces every message template names are never installed here; they and unknown names
  // take the nearest Japanese face of the same kind.
  bool standIn = faceUtf8 == Cp932ToUtf8("ＭＳ ゴシック") || faceUtf8 == Cp932ToUtf8("ＭＳ 明朝");
  if (!standIn && !faceUtf8.empty())
    if (const Face* f = FirstFace([&](const Face& x) { return HasFamily(x, faceUtf8); })) return ToFile(*f);
  // Anything not recognised as mincho counts as gothic, the empty name included.
  bool mincho = ContainsNoCase(faceUtf8, "Mincho") || faceUtf8.find(Cp932ToUtf8("明朝")) != std::string::npos;
  if (const Face* f = FallbackFace(mincho)) return ToFile(*f);
  return std::nullopt;
}

// The name settings show for a face: its Japanese family name when it has one.
std::string DisplayName(const Face& face) {
  for (std::size_t i = 0; i < face.families.size() && i < face.familyLangs.size(); ++i)
    if (face.familyLangs[i] == "ja") return face.families[i];
  return face.families.front();
}

}  // namespace

std::vector<std::string> JapaneseFixedPitchFontNames() {
  std::lock_guard lock(g_mutex);
  LoadFaces();
  std::vector<std::string> names;
  for (const Face& face : g_faces) {
    if (!face.japanese || !face.fixedPitch) continue;
    // A name without a CP932 form could not be handed back to FindFontFile, so its face is not
    // offered.
    std::optional<std::string> name = Utf8ToCp932(DisplayName(face));
    if (!name || name->empty() || (*name)[0] == '@') continue;
    names.push_back(std::move(*name));
  }
  // unique drops adjacent repeats alone, so the sort has to come first. Regular and bold files of
  // one family give the same name twice.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::optional<FontFile> FindFontFile(std::string_view faceCp932) {
  // 31 bytes is what LogFont's 32-byte faceName holds besides its NUL. The cut comes before the
  // cache look-up, so names that differ only after it share one entry.
  std::string face = Cp932ToUtf8(faceCp932.substr(0, CharBoundaryPrefix(faceCp932, 31)));
  std::lock_guard lock(g_mutex);
  auto found = g_resolved.find(face);
  if (found != g_resolved.end()) return found->second;
  std::optional<FontFile> file = Resolve(face);
  g_resolved.emplace(face, file);
  return file;
}

std::string JapaneseGothicFontPath() {
  std::lock_guard lock(g_mutex);
  LoadFaces();
  const Face* face = JapaneseFace(false);
  return face ? face->path : std::string();
}

ScopedFontFolders::ScopedFontFolders(const std::vector<std::string>& folders) {
  std::lock_guard lock(g_mutex);
  if (g_override) FcConfigDestroy(g_override);
  // A new configuration starts without fonts, so the listing sees the folders added below and none
  // of the system's.
  g_override = FcConfigCreate();
  for (const std::string& folder : folders)
    FcConfigAppFontAddDir(g_override, reinterpret_cast<const FcChar8*>(folder.c_str()));
  // The cached faces and answers came from the previous configuration. FontFile values already
  // returned are copies and stay usable.
  ResetCache();
}

ScopedFontFolders::~ScopedFontFolders() {
  std::lock_guard lock(g_mutex);
  FcConfigDestroy(g_override);
  g_override = nullptr;
  ResetCache();
}

}  // namespace platform

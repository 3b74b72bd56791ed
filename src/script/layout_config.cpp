/*
 * Turns the XML layout file of the script archive into layout globals and returned lists. The
 * small helpers take a null node or null text, so a missing element passes down a chain of lookups
 * as null and a single-value target keeps what it held. LoadSystemConfig parses and hands the root
 * to ApplySystemConfig, which writes the globals; the backlog and gallery readers take a parsed
 * root and return their result by value.
 */
#include "script/layout_config.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/shell_state.h"
#include "archive/archive.h"
#include "platform/text.h"
#include "script/game_state.h"

namespace {

// The pointer returned leads into the attribute's own string, so it must be copied or parsed while
// the document is alive.
const char* Attribute(const XmlNode* node, const char* name) {
  const XmlAttribute* attribute = node ? node->FindAttribute(name) : nullptr;
  return attribute ? attribute->second.c_str() : nullptr;
}

const XmlNode* Child(const XmlNode* node, const char* name) { return node ? node->FindChild(name) : nullptr; }

std::vector<XmlNode*> Children(const XmlNode* node, const char* name) {
  return node ? node->GetChildren(name) : std::vector<XmlNode*>{};
}

void CopyName(char (&field)[kNameBytes], const char* value) {
  if (value) platform::CopyBounded(field, kNameBytes, value);
}

// sscanf's rule: the numbers read are stored, the rest keep their values.
void ScanPair(const char* text, int& a, int& b) {
  // With a = 5 and b = 7, the text "10" gives 10 and 7, as the scan stops at the missing comma.
  if (text) std::sscanf(text, "%d,%d", &a, &b);
}

void ScanInt(const char* text, int& value) {
  if (text) std::sscanf(text, "%d", &value);
}

void ScanButton(const char* text, GalleryButton& b) {
  if (text)
    std::sscanf(text, "%d,%d,%d,%d,%d,%d,%d,%d", &b.x, &b.y, &b.width, &b.height, &b.normalX, &b.normalY, &b.hoverX,
                &b.hoverY);
}

char RowLetter(char first) { return first == '*' ? first : platform::ToUpperAscii(first); }

void ReadPositions(const XmlNode* list, std::vector<CharaPosition>& out) {
  // Rows replace the old ones, so reading the layout again does not double them.
  out.clear();
  for (const XmlNode* pos : Children(list, "pos")) {
    const char* name = Attribute(pos, "name");
    // A row without a name is dropped, but one without x stays: name "a" alone becomes letter A at
    // 0.
    if (!name || !*name) continue;
    const char* x = Attribute(pos, "x");
    out.push_back({RowLetter(name[0]), x ? std::atoi(x) : 0});
  }
}

}  // namespace

std::unique_ptr<XmlNode> LoadConfigXml() {
  if (!g_ScriptArchive) return nullptr;
  std::uint32_t size = 0;
  std::unique_ptr<std::uint8_t[]> bytes(LoadFileToMemory(g_ScriptArchive, kLayoutFile, nullptr, &size));
  if (!bytes) return nullptr;
  return ParseXML(bytes.get(), size, kXmlTrimText);
}

void LoadSystemConfig() {
  std::unique_ptr<XmlNode> root = LoadConfigXml();
  ApplySystemConfig(root.get());
}

void ApplySystemConfig(const XmlNode* root) {
  const XmlNode* system = Child(root, "system");
  // Leaving here also keeps the position lists, which ReadPositions would otherwise clear.
  if (!system) return;
  const XmlNode* name = Child(system, "name");
  CopyName(g_SystemData.familyName, Attribute(name, "first"));
  CopyName(g_SystemData.givenName, Attribute(name, "last"));
  ScanPair(Attribute(Child(system, "title"), "menu"), g_TitleMenuPos.x, g_TitleMenuPos.y);
  ScanInt(Attribute(Child(system, "ending"), "credit"), g_EndingPageCount);
  for (const XmlNode* bgm : Children(system, "bgm")) {
    const char* mode = Attribute(bgm, "mode");
    const char* music = Attribute(bgm, "name");
    // Only a missing attribute skips the row; an empty name is stored and blanks the music of that
    // mode.
    if (!mode || !music) continue;
    if (platform::EqualsNoCaseAscii(mode, "title")) g_TitleBgm = music;
    if (platform::EqualsNoCaseAscii(mode, "cgmode")) g_CgModeBgm = music;
  }
  ReadPositions(Child(system, "chr"), g_ChrPositions);
  ReadPositions(Child(system, "chl"), g_ChlPositions);
}

std::vector<BacklogFace> ReadBacklogFaces(const XmlNode* root) {
  std::vector<BacklogFace> faces;
  for (const XmlNode* face : Children(Child(Child(root, "system"), "backlog"), "face")) {
    const char* chr = Attribute(face, "chr");
    if (!chr || !*chr) continue;
    // Reset for each row, because ScanInt leaves it alone when the attribute is missing.
    int number = 0;
    ScanInt(Attribute(face, "number"), number);
    faces.push_back({platform::ToUpperAscii(chr[0]), number});
  }
  return faces;
}

GalleryLayout ReadGalleryLayout(const XmlNode* root, const char* element) {
  GalleryLayout layout;
  const XmlNode* gallery = Child(root, element);
  if (!gallery) return layout;
  ScanInt(Attribute(gallery, "width"), layout.width);
  ScanInt(Attribute(gallery, "height"), layout.height);
  ScanPair(Attribute(gallery, "thumbsize"), layout.thumbStepX, layout.thumbRowHeight);
  ScanButton(Attribute(gallery, "exit"), layout.exit);
  ScanButton(Attribute(gallery, "prev"), layout.prev);
  ScanButton(Attribute(gallery, "next"), layout.next);
  for (const XmlNode* page : Children(gallery, "page")) {
    // The reference stays valid through the body, since no page is added until the next pass.
    GalleryPage& out = layout.pages.emplace_back();
    // This can exceed entries.size(): three cg elements and one other element give 4 here and 3
    // entries.
    out.childNodes = static_cast<int>(page->Children().size());
    for (const XmlNode* cg : Children(page, "cg")) {
      GalleryEntry& entry = out.entries.emplace_back();
      ScanPair(Attribute(cg, "pos"), entry.x, entry.y);
      // The test is needed because assigning a null pointer to a std::string is undefined.
      if (const char* flag = Attribute(cg, "flag")) entry.flag = flag;
      entry.pictures = cg->GetText();
    }
  }
  return layout;
}

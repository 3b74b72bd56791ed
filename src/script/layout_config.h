// The layout file config.xml in the script archive: start-up reads its "system" part into the
// layout globals and the hero's default names; the backlog and the two galleries read their own
// parts each time they open. Element and attribute names compare without case; a missing file,
// element, attribute or number keeps the value it would replace.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "archive/xml_node.h"

inline constexpr const char* kLayoutFile = "config.xml";

// The parsed document of g_ScriptArchive's config.xml, or null when it is missing or malformed.
std::unique_ptr<XmlNode> LoadConfigXml();

// name/first and name/last into g_SystemData (cut to 63 bytes at a character boundary),
// title/menu, ending/credit, the bgm rows (later ones of a mode win) and the chr and chl position
// lists.
void LoadSystemConfig();
// The same from a parsed document (null keeps everything).
void ApplySystemConfig(const XmlNode* root);

// system/backlog/face: the letter of each row (first character of "chr", upper-cased) and its
// face number, in document order.
struct BacklogFace {
  char letter;
  int number;
};
std::vector<BacklogFace> ReadBacklogFaces(const XmlNode* root);

// The layout of the CG album ("cgalbum") or scene replay ("sceneplay").
struct GalleryButton {
  int x, y, width, height;
  int normalX, normalY;  // source of the normal look in the sheet
  int hoverX, hoverY;    // source of the hovered look
};
struct GalleryEntry {
  int x = 0, y = 0;      // thumbnail position
  std::string flag;      // seen-picture key or scene-replay flag (and label)
  std::string pictures;  // the text: comma-separated picture names
};
struct GalleryPage {
  int childNodes = 0;  // every child node of the page counts for the thumbnail rows
  std::vector<GalleryEntry> entries;
};
struct GalleryLayout {
  int width = 140, height = 105;       // thumbnail size
  int thumbStepX = 0, thumbRowHeight = 0;  // x of the hover column, height of one sheet row
  GalleryButton exit{}, prev{}, next{};
  std::vector<GalleryPage> pages;
};
GalleryLayout ReadGalleryLayout(const XmlNode* root, const char* element);

/*
 * Reads the positions, sizes and lists that the pictures must agree with from the game's
 * config.xml into a GameLayout. ReadGameLayout parses the whole file, and Child and Attribute
 * fetch what is required and throw when it is absent. The result holds copies only, so the XML
 * tree can be dropped on return.
 */
#include "layout.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "archive/xml_node.h"

namespace gamegen {

namespace {

// The reference points into the tree and is valid only while its root exists.
const XmlNode& Child(const XmlNode& node, const char* name) {
  const XmlNode* child = node.FindChild(name);
  if (!child) throw std::runtime_error(std::string("config.xml lacks the element ") + name);
  return *child;
}

std::string Attribute(const XmlNode& node, const char* name) {
  const XmlAttribute* attribute = node.FindAttribute(name);
  if (!attribute) throw std::runtime_error(std::string("config.xml lacks the attribute ") + name);
  return attribute->second;
}

// Starting with one empty string means that empty text gives one empty element and "a,,b" gives
// three. Spaces and line breaks are dropped wherever they occur, even inside a name.
std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == ',') out.emplace_back();
    else if (c != ' ' && c != '\n') out.back() += c;
  }
  return out;
}

GalleryButton Button(const XmlNode& gallery, const char* name) {
  GalleryButton b;
  // Order of the eight numbers: the rectangle on the screen, then the sheet positions of the
  // normal and the hover picture.
  std::sscanf(Attribute(gallery, name).c_str(), "%d,%d,%d,%d,%d,%d,%d,%d", &b.x, &b.y, &b.w, &b.h, &b.normalX, &b.normalY,
              &b.hoverX, &b.hoverY);
  return b;
}

Gallery ReadGallery(const XmlNode& node) {
  Gallery g;
  std::sscanf(Attribute(node, "width").c_str(), "%d", &g.width);
  std::sscanf(Attribute(node, "height").c_str(), "%d", &g.height);
  std::sscanf(Attribute(node, "thumbsize").c_str(), "%d,%d", &g.stepX, &g.stepY);
  g.exit = Button(node, "exit");
  g.prev = Button(node, "prev");
  g.next = Button(node, "next");
  for (const XmlNode* page : node.GetChildren("page")) {
    // Comparing the counts makes a page with 12 children, 11 of them cg, an error instead of a
    // page that silently has one entry less.
    if (page->Children().size() != page->GetChildren("cg").size())
      throw std::runtime_error("config.xml: a gallery page holds something besides cg elements");
    auto& entries = g.pages.emplace_back();
    for (const XmlNode* cg : page->GetChildren("cg")) {
      GalleryEntry e;
      std::sscanf(Attribute(*cg, "pos").c_str(), "%d,%d", &e.x, &e.y);
      e.flag = Attribute(*cg, "flag");
      e.pictures = SplitCommas(cg->GetText());
      entries.push_back(e);
    }
  }
  return g;
}

}  // namespace

GameLayout ReadGameLayout(const std::string& configPath) {
  std::ifstream in(configPath, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The iterators read the buffer directly and don't alter the stream's state, so this catches a
  // failed open, while an empty file goes on to the parser.
  if (!in) throw std::runtime_error("cannot read " + configPath);
  std::unique_ptr<XmlNode> root = ParseXML(text.data(), text.size(), kXmlTrimText);
  if (!root) throw std::runtime_error(configPath + " is not well-formed");
  GameLayout layout;
  const XmlNode& system = Child(*root, "system");
  std::sscanf(Attribute(Child(system, "title"), "menu").c_str(), "%d,%d", &layout.titleMenuX, &layout.titleMenuY);
  std::sscanf(Attribute(Child(system, "ending"), "credit").c_str(), "%d", &layout.endingPages);
  for (const XmlNode* face : Child(system, "backlog").GetChildren("face")) {
    int number = 0;
    std::sscanf(Attribute(*face, "number").c_str(), "%d", &number);
    if (number < 0 || number > 15) throw std::runtime_error("config.xml: face number out of range");
    if (layout.faces.size() <= static_cast<std::size_t>(number)) layout.faces.resize(number + 1, '?');
    layout.faces[number] = static_cast<char>(std::toupper(static_cast<unsigned char>(Attribute(*face, "chr")[0])));
  }
  layout.album = ReadGallery(Child(*root, "cgalbum"));
  layout.replay = ReadGallery(Child(*root, "sceneplay"));
  return layout;
}

}  // namespace gamegen

// What the CG album and scene replay share: the paged layout of config.xml, the thumbnail sheet,
// the sprites of one page (background, thumbnails, exit, prev and next) and the player's choice
// on it. An entry is open when its flag passes the gallery's test; a closed one shows the
// closed picture and never reacts.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "script/layout_config.h"
#include "script/screen_sprites.h"

struct GallerySpec {
  const char* element;      // "cgalbum" or "sceneplay"
  const char* pageFormat;   // page picture by page number from 1
  const char* thumbnails;   // the thumbnail sheet
  std::function<bool(const std::string& flag)> isOpen;
  std::function<void()> pageBuilt;  // after each page is built; may be empty
};

class GalleryScreen {
 public:
  // Reads the layout, loads the sheet and builds the first page.
  explicit GalleryScreen(GallerySpec spec);

  // Steps frames, turning pages, until the player leaves (null) or clicks an open entry.
  const GalleryEntry* Choose();
  // Builds the current page again, shown (after an entry was shown).
  void BuildPage();
  void Show(bool shown);

  int Page() const { return page_; }

 private:
  struct Item {
    SpriteFrame normal, hover;
  };

  GallerySpec spec_;
  GalleryLayout layout_;
  std::vector<int> firstRow_;  // sheet row of each page's first entry
  int closedRow_ = 0;
  Picture thumbnails_;
  int page_ = 0;
  // The page's own: rebuilt with it, destroyed before its picture.
  Picture pagePicture_;
  std::unique_ptr<ScreenSprites> sprites_;
  std::vector<Item> items_;  // the three buttons, then the entries
  std::vector<bool> open_;   // of the entries
  std::vector<ButtonLooks> looks_;
  std::vector<DxDraw::DxSprite*> itemSprites_;
  std::vector<RECT> hits_;
  MenuHover hover_{};
};

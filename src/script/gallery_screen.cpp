/*
 * Runs a paged gallery: the constructor reads the layout, finds each page's rows in the thumbnail
 * sheet and builds the first page; Choose then steps frames, rebuilding on a page turn, until
 * there is an entry or an exit to report. Items, looks, sprites and hit rectangles are parallel
 * lists with the three buttons first, so a hit index minus three is the entry's index.
 */
#include "script/gallery_screen.h"

#include "app/frame.h"
#include "app/input_state.h"
#include "script/script_image.h"

namespace {

enum GalleryButtonIndex { kExit, kPrev, kNext, kButtonCount };

SpriteFrame SheetFrame(int x, int y, int width, int height) { return FrameOf(RECT{x, y, x + width, y + height}); }

}  // namespace

GalleryScreen::GalleryScreen(GallerySpec spec) : spec_(std::move(spec)) {
  {
    // The inner scope frees the XML tree as soon as the layout has been copied out of it.
    std::unique_ptr<XmlNode> root = LoadConfigXml();
    layout_ = ReadGalleryLayout(root.get(), spec_.element);
  }
  // One sheet row per child node of every page, in document order, then the closed row.
  for (const GalleryPage& page : layout_.pages) {
    // The running total is the page's first row: pages of 6 and 4 child nodes start at rows 0 and
    // 6, and the closed picture is row 10.
    firstRow_.push_back(closedRow_);
    closedRow_ += page.childNodes;
  }
  thumbnails_ = LoadScreenPicture(spec_.thumbnails);
  BuildPage();
}

void GalleryScreen::BuildPage() {
  // Sprites go first, since they draw from the page picture and were given frames inside items_.
  sprites_.reset();
  pagePicture_.reset();
  items_.clear();
  open_.clear();
  looks_.clear();
  itemSprites_.clear();
  hits_.clear();

  pagePicture_ = LoadScreenPicture(FormatString(spec_.pageFormat, page_ + 1).c_str());
  sprites_ = std::make_unique<ScreenSprites>();
  sprites_->Add(pagePicture_.get(), nullptr, kSpriteCopy);

  const GalleryButton* buttons[kButtonCount] = {&layout_.exit, &layout_.prev, &layout_.next};
  for (const GalleryButton* b : buttons) {
    items_.push_back({SheetFrame(b->normalX, b->normalY, b->width, b->height),
                      SheetFrame(b->hoverX, b->hoverY, b->width, b->height)});
    hits_.push_back(RECT{b->x, b->y, b->x + b->width, b->y + b->height});
  }
  // Stands in when the layout has no such page, so that only the background and buttons are built.
  const std::vector<GalleryEntry> none;
  const std::vector<GalleryEntry>& entries =
      page_ < static_cast<int>(layout_.pages.size()) ? layout_.pages[page_].entries : none;
  const int w = layout_.width, h = layout_.height;
  const SpriteFrame closed = SheetFrame(0, closedRow_ * layout_.thumbRowHeight, w, h);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    bool open = spec_.isOpen(entries[i].flag);
    // With a first row of 6 and a row height of 100, the third entry (i = 2) is cut from y = 800.
    int y = (firstRow_[page_] + static_cast<int>(i)) * layout_.thumbRowHeight;
    open_.push_back(open);
    // A closed entry gets the same frame for both looks, so hovering over it changes nothing on
    // screen.
    items_.push_back(open ? Item{SheetFrame(0, y, w, h), SheetFrame(layout_.thumbStepX, y, w, h)} : Item{closed, closed});
    hits_.push_back(RECT{entries[i].x, entries[i].y, entries[i].x + w, entries[i].y + h});
  }
  // The looks point into items_, which no longer grows.
  for (const Item& item : items_) looks_.push_back(ButtonLooks{&item.normal, &item.hover});

  // Drawn over the background: the thumbnails, then the buttons; hits and looks keep the order
  // buttons first.
  std::vector<DxDraw::DxSprite*> thumbs;
  for (std::size_t i = 0; i < entries.size(); ++i)
    thumbs.push_back(sprites_->Add(thumbnails_.get(), &items_[kButtonCount + i].normal, kSpriteCopy, entries[i].x,
                                   entries[i].y));
  for (int b = 0; b < kButtonCount; ++b)
    itemSprites_.push_back(sprites_->Add(pagePicture_.get(), &items_[b].normal, kSpriteCopy, hits_[b].left, hits_[b].top));
  // Appending the thumbnails here restores the common index order, although they were added to the
  // screen earlier.
  itemSprites_.insert(itemSprites_.end(), thumbs.begin(), thumbs.end());

  const int last = static_cast<int>(layout_.pages.size()) - 1;
  // Hiding removes the sprite but not its hit rectangle, so Choose must test the page range
  // itself.
  if (page_ == 0) itemSprites_[kPrev]->Hide();
  if (page_ >= last) itemSprites_[kNext]->Hide();
  // The old hover index belongs to the previous page's items.
  hover_.Reset();
  if (spec_.pageBuilt) spec_.pageBuilt();
}

const GalleryEntry* GalleryScreen::Choose() {
  const int last = static_cast<int>(layout_.pages.size()) - 1;
  for (;;) {
    WaitFrame();
    // Counted anew each pass, because a page turn can change the number of entries.
    const int count = static_cast<int>(hits_.size());
    hover_.Update(hits_.data(), count, g_Input.mouseX, g_Input.mouseY, nullptr);
    ShowHoverChange(hover_, itemSprites_.data(), looks_.data(), count);
    // Tested before the left button, so leaving wins when both are pressed in one frame.
    if (g_Input.pressed & INPUT_MOUSE_R) return nullptr;
    if (!(g_Input.pressed & INPUT_MOUSE_L)) continue;
    int hit = hover_.current;
    if (hit == kExit) return nullptr;
    if (hit == kPrev && page_ > 0) {
      --page_;
      BuildPage();
    } else if (hit == kNext && page_ < last) {
      ++page_;
      BuildPage();
    } else if (hit >= kButtonCount && open_[hit - kButtonCount]) {
      // Points into layout_, which page turns do not alter, so it stays valid as long as this
      // screen lives.
      return &layout_.pages[page_].entries[hit - kButtonCount];
    }
  }
}

void GalleryScreen::Show(bool shown) { sprites_->Show(shown); }

/*
 * Repeats one round until the gallery returns no entry: the page is hidden, the chosen entry's
 * comma-separated pictures are shown in turn, and the page is built again.
 */
#include <string>
#include <vector>

#include "script/gallery_screen.h"
#include "script/gallery_screens.h"
#include "script/game_state.h"
#include "script/scene_image.h"
#include "script/sound_helpers.h"
#include "script/split_comma_list.h"
#include "script/system_data.h"

void CgAlbumScreen() {
  GalleryScreen album(GallerySpec{"cgalbum", "title/cg_p%d", "title/cg_thumb1",
                                  [](const std::string& flag) { return IsCgSeen(flag.c_str()); }, {}});
  PlayBgmOrVoice(0, g_CgModeBgm.c_str(), 1);
  std::vector<std::string> pictures;
  while (const GalleryEntry* entry = album.Choose()) {
    album.Show(false);
    SplitCommaList(pictures, entry->pictures.c_str());
    // A right click closes the entry's pictures; an empty name between commas shows nothing.
    for (const std::string& name : pictures)
      if (!name.empty() && ShowCgImage(name.c_str()) == 0) break;
    // Building afresh also brings back the page that Show(false) hid.
    album.BuildPage();  // shown anew
  }
}

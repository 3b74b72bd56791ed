/*
 * Runs the title's extra branch: a loop asks the sub menu for a button, hides menu and title, runs
 * the chosen gallery until the player leaves it, and shows both again.
 */
#include "dxdraw/sprite.h"
#include "script/gallery_screens.h"
#include "script/game_state.h"
#include "script/sound_helpers.h"
#include "script/title_sub_menu.h"
#include "script/title_sub_screens.h"

namespace {

enum ExtraButton { kAlbum, kReplay, kBack, kExtraButtonCount };

const TitleSubMenuButton kButtons[kExtraButtonCount] = {
    {0, {512, 608, 760, 648}, {512, 896, 760, 936}},
    {48, {512, 656, 760, 696}, {512, 944, 760, 984}},
    {240, {512, 848, 760, 888}, {512, 1136, 760, 1176}},
};

}  // namespace

void ExtraMenuScreen(DxDraw::DxSurface* titlePicture, DxDraw::DxSprite* titleSprite) {
  TitleSubMenu menu(titlePicture, kButtons, kExtraButtonCount);
  for (int choice; (choice = menu.Choose(kBack)) != kBack;) {
    menu.Show(false);
    titleSprite->Hide();
    if (choice == kAlbum) {
      CgAlbumScreen();
      PlayBgmOrVoice(0, g_TitleBgm.c_str(), 1);
    } else {
      // A load request thrown by a replay passes straight through, so the lines that show the
      // title again are skipped.
      ScenePlayScreen();
    }
    titleSprite->Show();
    menu.Show(true);
    menu.Reset();
  }
}

/*
 * Runs the settings branch of the title: a loop asks the sub menu for a button, opens the matching
 * modal dialog and asks again until the back button is chosen.
 */
#include "app/frame.h"
#include "script/name_dialog.h"
#include "script/sound_settings_dialog.h"
#include "script/system_settings_dialog.h"
#include "script/title_sub_menu.h"
#include "script/title_sub_screens.h"

namespace {

enum ConfigButton { kSystem, kSound, kName, kBack, kConfigButtonCount };

// Rows follow the enum, whose values index them. In each row the first number is the first
// rectangle's top minus 608 (848 - 608 = 240), and the second rectangle lies 288 lower.
const TitleSubMenuButton kButtons[kConfigButtonCount] = {
    {0, {256, 608, 504, 648}, {256, 896, 504, 936}},
    {48, {256, 656, 504, 696}, {256, 944, 504, 984}},
    {96, {256, 704, 504, 744}, {256, 992, 504, 1032}},
    {240, {256, 848, 504, 888}, {256, 1136, 504, 1176}},
};

}  // namespace

void ConfigMenuScreen(DxDraw::DxSurface* titlePicture) {
  TitleSubMenu menu(titlePicture, kButtons, kConfigButtonCount);
  for (int choice; (choice = menu.Choose(kBack)) != kBack;) {
    // The button looks as it did before the pointer came, under the dialog.
    menu.ShowNormal(choice);
    // The restored look needs a frame to reach the screen before the dialog takes over.
    WaitFrame();
    switch (choice) {
      case kSystem: OpenSystemSettingsDialog(); break;
      case kSound: OpenSoundSettingsDialog(); break;
      default: ShowNameDialog(); break;
    }
    menu.Reset();
  }
}

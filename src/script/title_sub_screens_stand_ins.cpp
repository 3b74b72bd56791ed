/*
 * Both screens have empty bodies here, so a call returns at once.
 */
#include "script/title_sub_screens.h"

void ConfigMenuScreen(DxDraw::DxSurface*) {}
void ExtraMenuScreen(DxDraw::DxSurface*, DxDraw::DxSprite*) {}

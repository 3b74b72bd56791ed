// The display driver dialog ("--SELDRIVER"), the display's device chooser at start-up.
#pragma once

#include "dxdraw/display.h"

// Dialog "ドライバの選択": the index of the device chosen, or -1 for Cancel.
int SelectDriverDialog(int count, const DisplayDeviceInfo* table);

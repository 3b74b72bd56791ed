// What the save slots, the title and ending screens give the game cycle and the page wait.
// Until those land, stand_ins.cpp holds small stand-ins; whoever writes the real ones deletes
// them there and moves these declarations to their own header.
#pragma once

// 1 when the quick save was written, 0 when it failed.
int QuickSave();
// Fills the state records, the backlog, the variables and g_StartPage from slot number slot.
void LoadGame(int slot);
// The list index of the newest quick-save slot (91 to 99), or -1.
int FindQuickSaveSlot();

// -1 back to the title again, 0 quit, 1 new game, i + 2 load list index i.
int TitleScreen();
void RunEnding();

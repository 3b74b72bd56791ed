// What the save slots, the title and ending screens give the game cycle and the page wait.
// Until those land, stand_ins.cpp holds small stand-ins; whoever writes the real ones deletes
// them there and moves these declarations to their own header.
#pragma once

// -1 back to the title again, 0 quit, 1 new game, i + 2 load list index i.
int TitleScreen();
void RunEnding();

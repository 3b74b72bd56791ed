// The sprite screens that frame the story: the maker's logo at start-up, the title at the start
// of each game cycle, the manual, and the ending roll. Each is a modal loop on the frame step that
// takes down its sprites and pictures however it ends; a menu request (ScriptException) ends the
// logo, the manual and the ending after their clean-up and becomes the title's result.
#pragma once

// Fades the logo "brand" in, holds it up to 5 s, fades it out; a left click cuts a fade short.
void ShowBrandLogo();

// -1 start the cycle again (a request to go back to the title), 0 quit, 1 new game (with
// g_SkipPrologue as the player answered), i + 2 load list index i.
int TitleScreen();

// The four manual pages with previous, next and close; the right button closes too.
void ManualScreen();

// The ending pictures "ed01" to g_EndingPageCount, then the music faded out and stopped.
void RunEnding();

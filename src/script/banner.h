// The one-line notice over the scene ("セーブしました" after a save), and the BGM mode screen,
// a small player over four tracks that nothing opens.
#pragma once

// Waits until nothing is held, then ms milliseconds or a press of Enter, Escape or a button.
void ShowBanner(const char* text, int ms);

// The banner's text x inside its view: centred for up to 45 half-width characters, 0 for longer.
int BannerTextX(const char* text);

void BgmModeScreen();

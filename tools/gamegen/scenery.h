// The story's places (H series, the bases of character scenes) and event pictures (E series),
// 800 × 600, with their overlays: transparent pictures laid over a base by the game.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

namespace gamegen {

struct ScenePicture {
  std::string name;  // the script's picture name, e.g. "H010000" or "H011000"
  bool overlay;      // drawn over its base with transparency
};

// Every place and event picture with its overlays, bases first.
std::vector<ScenePicture> ScenePictures();
// Draws one picture of ScenePictures().
Canvas DrawScenePicture(const std::string& name);
// A series' base with the overlays named by a GRP name of 7 or 9 characters, as the game composes it.
Canvas ComposeScene(const std::string& grpName);

// The cape at night with its lighthouse lit, the tower's centre at lighthouseX.
Canvas NightCape(double lighthouseX);

}  // namespace gamegen

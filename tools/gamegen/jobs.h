// One generated file each: a picture drawn, or a sound made, on one of the generator's threads.
#pragma once

#include <functional>
#include <string>

#include "canvas.h"

namespace gamegen {

struct PictureJob {
  std::string name;  // path inside its archive without extension, e.g. "title/title"
  std::function<Canvas()> draw;
};

struct SoundJob {
  std::string name;                   // path inside its archive with extension, e.g. "bgm/BGM01.ogg"
  std::function<std::string()> make;  // the file's bytes
};

}  // namespace gamegen

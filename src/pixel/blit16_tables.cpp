// The 16-bit dispatch tables. The 16-bit routine families (blit16_*.cpp) fill their entries here
// with their routines' addresses; a null entry is an empty entry and makes the blit fail.
#include "pixel/blit.h"

constinit const BlitTable Blit16Table = {};
constinit const BlitTable Blit16MmxTable = {};

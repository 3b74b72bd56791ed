// The 32-bit dispatch tables.
#include "pixel/blit.h"

constinit const BlitTable Blit32Table = {};
constinit const BlitTable Blit32MmxTable = {};

// The table of device surfaces that would be reloaded from their pictures after the display lost
// them. Every picture is drawn in software into plain memory, which is never lost, so nothing
// puts a surface into the table: it stays empty, and restoring finds nothing to do.
#pragma once

#include <array>
#include <cstdint>

struct RestorableSurface {
  std::uint8_t kind = 0;  // 0 free; 1 file, 2 archive entry, 3 picture in memory, 4 nothing to reload
};

extern std::array<RestorableSurface, 64> g_SurfaceTable;

// Every record free.
void ClearSurfaceTable();
// Reloads every lost surface of the table: none can be lost.
void RestoreLostSurfaces();

/*
 * Holds the table's 64 records; clearing resets each to kind 0.
 */
#include "dxdraw/surface_table.h"

std::array<RestorableSurface, 64> g_SurfaceTable;

void ClearSurfaceTable() { g_SurfaceTable.fill(RestorableSurface{}); }

void RestoreLostSurfaces() {}

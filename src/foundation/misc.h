// Small shared services: rectangle and memory helpers, and the empty functions.
#pragma once

#include <cstddef>

#include "foundation/geometry.h"

// Moves rect so that its top-left corner is (x, y), size kept.
void MoveRectTo(RECT& rect, int x, int y);
// The first rectangle that holds the point (right and bottom exclusive), or -1.
int FindRectAt(const RECT* rects, int count, int x, int y);
void SwapMemory(void* a, void* b, std::size_t n);

void NullFunction();

// Copies whole 32-bit pixels row by row; rows that follow each other in memory in both pictures
// (the usual whole-picture copy) go as one block.
#pragma once

#include <cstddef>

void CopyPixelRows(std::byte* dst, const std::byte* src, int width, std::ptrdiff_t dstPitch, std::ptrdiff_t srcPitch,
                   int height);

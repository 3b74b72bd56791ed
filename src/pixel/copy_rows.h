// Copies whole 32-bit pixels row by row; rows that follow each other in memory in both pictures
// (the usual whole-picture copy) go as one block. Source and destination may overlap (a picture
// blitted onto itself): each row, and a block of rows, is copied as if read before it is written.
#pragma once

#include <cstddef>

void CopyPixelRows(std::byte* dst, const std::byte* src, int width, std::ptrdiff_t dstPitch, std::ptrdiff_t srcPitch,
                   int height);

// How a VQX lookup splits a requested name: a drive part is dropped, the folder part is every
// component before the last separator ("/" or "\"; empty where two meet or the name starts
// with one), the leaf is the rest. Double-byte characters stay whole, so a trail byte of 0x5C
// never separates. The parts are views into the name.
#pragma once

#include <string_view>
#include <vector>

struct VqxLookupPath {
  std::vector<std::string_view> folders;
  std::string_view leaf;
};

VqxLookupPath SplitVqxLookupPath(std::string_view name);

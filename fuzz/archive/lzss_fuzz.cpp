// Decodes arbitrary bytes as the LZSS stream of a version-6 archive entry, into a small and a
// larger destination (a stream that fills one runs past the end of the other).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "archive/lzss.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (std::size_t room : {std::size_t{64}, std::size_t{4096}}) {
    std::vector<std::uint8_t> out(room);
    DecodeLzss(out.data(), out.size(), data, size);
  }
  return 0;
}

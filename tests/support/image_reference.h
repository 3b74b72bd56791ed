// The libraries' own decodes of picture files, as references that our decoders are compared with
// or timed against.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace support {

// libjpeg's decode of a whole file into out, top row first, in the output colour space given (a
// J_COLOR_SPACE). out is resized to the picture, so a buffer of that size is used as it is.
void LibjpegDecode(const std::string& file, int outColorSpace, std::vector<std::uint8_t>& out);

}  // namespace support

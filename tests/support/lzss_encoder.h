// An LZSS encoder for the stream that version-6 archives use (greedy, hash-chained), so that
// fixtures and the packer can make LZSS entries.
#pragma once

#include <string>
#include <string_view>

namespace support {

std::string EncodeLzss(std::string_view data);

}  // namespace support

// Character codes as the text engine passes them to the font layer: a byte, or lead × 256 +
// trail of a double-byte CP932 character.
#pragma once

#include <cstdint>

namespace platform {

// The Unicode character of a code through iconv "CP932", or 0 for a code that names none (a
// lone lead byte, an unassigned pair, NUL, a value above 0xFFFF).
char32_t CodeToUnicode(std::uint32_t code);

}  // namespace platform

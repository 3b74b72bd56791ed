/*
 * Maps character codes to Unicode with a table of 65,536 entries, filled through iconv on first
 * use and indexed by the code itself, where 0 marks a code without a character.
 */
#include "platform/font_codes.h"

#include <iconv.h>

#include <vector>

#include "platform/text.h"

namespace platform {
namespace {

// Every code converted once: a character costs a table look-up instead of an iconv call.
std::vector<char16_t> BuildTable() {
  std::vector<char16_t> table(0x10000, 0);
  iconv_t cd = iconv_open("UTF-16LE", "CP932");
  // Without a converter the zero table stays for the whole run, and every code counts as invalid.
  if (cd == reinterpret_cast<iconv_t>(-1)) return table;
  auto convert = [&](std::uint32_t code) {
    char in[2];
    std::size_t inLeft = 0;
    if (code > 0xFF) in[inLeft++] = static_cast<char>(code >> 8);
    in[inLeft++] = static_cast<char>(code & 0xFF);
    char out[8];
    char* src = in;
    char* dst = out;
    std::size_t outLeft = sizeof out;
    // Returns the converter to its initial state, so a failed code cannot affect the next.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &src, &inLeft, &dst, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0) return;
    if (sizeof out - outLeft != 2) return;  // CP932 maps into the basic plane, one unit each
    // The low byte comes first: 0x82A0 yields the bytes 42 30, stored as 0x3042.
    table[code] = static_cast<char16_t>(static_cast<unsigned char>(out[0]) | static_cast<unsigned char>(out[1]) << 8);
  };
  // Starting at 1 leaves NUL at 0, like the lone lead bytes skipped here.
  for (std::uint32_t b = 1; b < 0x100; ++b)
    if (!IsLeadByte(static_cast<unsigned char>(b))) convert(b);
  for (std::uint32_t lead = 0x81; lead <= 0xFC; ++lead) {
    if (!IsLeadByte(static_cast<unsigned char>(lead))) continue;
    for (std::uint32_t trail = 0x40; trail <= 0xFC; ++trail)
      if (trail != 0x7F) convert(lead << 8 | trail);
  }
  iconv_close(cd);
  return table;
}

}  // namespace

char32_t CodeToUnicode(std::uint32_t code) {
  static const std::vector<char16_t> table = BuildTable();
  return code < table.size() ? table[code] : 0;
}

}  // namespace platform

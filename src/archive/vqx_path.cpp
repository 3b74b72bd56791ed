#include "archive/vqx_path.h"

#include <array>

#include "platform/text.h"

namespace {

// What a byte of a name is to the split: most are neither, which one look-up tells.
enum : unsigned char { kPlain, kLead, kSeparator };

constexpr std::array<unsigned char, 256> MakeByteKinds() {
  std::array<unsigned char, 256> kinds{};
  for (int c = 0; c < 256; ++c) {
    if (platform::IsLeadByte(static_cast<unsigned char>(c))) kinds[c] = kLead;
  }
  kinds['/'] = kinds['\\'] = kSeparator;
  return kinds;
}
constexpr std::array<unsigned char, 256> kByteKinds = MakeByteKinds();

}  // namespace

VqxLookupPath SplitVqxLookupPath(std::string_view name) {
  if (name.size() >= 2 && name[1] == ':') name.remove_prefix(2);
  VqxLookupPath path;
  std::size_t start = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const unsigned char kind = kByteKinds[static_cast<unsigned char>(name[i])];
    if (kind == kPlain) continue;
    if (kind == kLead) {
      ++i;  // its trail byte, or past the end for a last lead byte
    } else {
      path.folders.push_back(name.substr(start, i - start));
      start = i + 1;
    }
  }
  path.leaf = name.substr(start);
  return path;
}

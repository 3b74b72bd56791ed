#include "archive/vqx_path.h"

#include <array>

#include "platform/text.h"

namespace {

// What a byte of a name is to the walk: most are plain, which one look-up tells, and the NUL
// that ends the name needs no separate length check.
enum : unsigned char { kPlain, kLead, kSeparator, kEnd };

constexpr std::array<unsigned char, 256> MakeByteKinds() {
  std::array<unsigned char, 256> kinds{};
  for (int c = 0; c < 256; ++c) {
    if (platform::IsLeadByte(static_cast<unsigned char>(c))) kinds[c] = kLead;
  }
  kinds['/'] = kinds['\\'] = kSeparator;
  kinds['\0'] = kEnd;
  return kinds;
}
constexpr std::array<unsigned char, 256> kByteKinds = MakeByteKinds();

}  // namespace

VqxLookupPath::VqxLookupPath(const char* name) : m_rest(name) {
  if (name[0] != '\0' && name[1] == ':') m_rest += 2;
}

bool VqxLookupPath::NextFolder(std::string_view& folder) {
  for (const char* p = m_rest;;) {
    switch (kByteKinds[static_cast<unsigned char>(*p)]) {
      case kPlain:
        ++p;
        break;
      case kLead:
        if (*++p != '\0') ++p;  // its trail byte, whatever it is
        break;
      case kSeparator:
        folder = std::string_view(m_rest, static_cast<std::size_t>(p - m_rest));
        m_rest = p + 1;
        return true;
      default:
        return false;
    }
  }
}

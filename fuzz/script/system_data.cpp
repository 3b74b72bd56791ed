// Parses arbitrary bytes as the system data file and writes back what was read.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "script/system_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SystemData read{};
  std::vector<std::string> flags, seen;
  if (DecodeSystemData(data, size, read, flags, seen)) {
    if (read.familyName[kNameBytes - 1] != 0 || read.givenName[kNameBytes - 1] != 0) __builtin_trap();
    std::vector<std::uint8_t> again = EncodeSystemData(read, flags, seen);
    // Strings end at their NUL, so the encoding is the input up to the end of the second list.
    if (again.size() > size || std::memcmp(again.data() + 4 + 2 * kNameBytes, data + 4 + 2 * kNameBytes,
                                           again.size() - 4 - 2 * kNameBytes) != 0)
      __builtin_trap();
  }
  return 0;
}

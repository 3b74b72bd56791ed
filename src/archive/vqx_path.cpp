#include "archive/vqx_path.h"

#include "platform/text.h"

VqxLookupPath SplitVqxLookupPath(std::string_view name) {
  if (name.size() >= 2 && name[1] == ':') name.remove_prefix(2);
  VqxLookupPath path;
  std::size_t start = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (platform::IsLeadByte(static_cast<unsigned char>(c))) {
      ++i;  // its trail byte, or past the end for a last lead byte
    } else if (c == '/' || c == '\\') {
      path.folders.push_back(name.substr(start, i - start));
      start = i + 1;
    }
  }
  path.leaf = name.substr(start);
  return path;
}

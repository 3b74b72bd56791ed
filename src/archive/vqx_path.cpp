#include "archive/vqx_path.h"

#include "platform/text.h"

VqxLookupPath SplitVqxLookupPath(std::string_view name) {
  if (name.size() >= 2 && name[1] == ':') name.remove_prefix(2);
  VqxLookupPath path;
  std::string current;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (platform::IsLeadByte(static_cast<unsigned char>(c)) && i + 1 < name.size()) {
      current += c;
      current += name[++i];
    } else if (c == '/' || c == '\\') {
      path.folders.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  path.leaf = std::move(current);
  return path;
}

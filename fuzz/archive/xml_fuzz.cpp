// Parses arbitrary bytes as a layout document, with or without text trimming. Each input is
// parsed once, the input's length choosing the flags (even: trimmed, as the game reads its
// layout), so that both forms stay reachable at the cost of one parse.
#include <cstddef>
#include <cstdint>

#include "archive/xml_node.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto root = ParseXML(data, size, size % 2 == 0 ? kXmlTrimText : 0);
  if (root) {
    root->GetText();
    root->FindChild("system");
  }
  return 0;
}

// Parses arbitrary bytes as a layout document, with and without text trimming.
#include <cstddef>
#include <cstdint>

#include "archive/xml_node.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto root = ParseXML(data, size, kXmlTrimText);
  if (root) {
    root->GetText();
    root->FindChild("system");
  }
  ParseXML(data, size, 0);
  return 0;
}

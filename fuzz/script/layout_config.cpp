// Reads arbitrary bytes as the layout file: the system values, the backlog faces and both
// galleries.
#include <cstddef>
#include <cstdint>

#include "script/layout_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<XmlNode> root = ParseXML(data, size, kXmlTrimText);
  ApplySystemConfig(root.get());
  ReadBacklogFaces(root.get());
  ReadGalleryLayout(root.get(), "cgalbum");
  ReadGalleryLayout(root.get(), "sceneplay");
  return 0;
}

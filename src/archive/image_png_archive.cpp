/*
 * Unpacks one archive entry into a temporary buffer, decodes it as PNG and frees the buffer on
 * return.
 */
#include <memory>

#include "archive/archive.h"
#include "archive/image_decode.h"

PackedDibPtr LoadPngFromArchive(IArchive* archive, const char* name) {
  std::uint32_t size = 0;
  const std::unique_ptr<std::uint8_t[]> data(LoadFileToMemory(archive, name, nullptr, &size));
  if (!data) return nullptr;
  return DecodePngToDib(data.get(), size);
}

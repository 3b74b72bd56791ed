// Decodes arbitrary bytes as a TIFF file.
#include <cstddef>
#include <cstdint>

#include "archive/image_decode.h"
#include "decoded_picture.h"
#include "support/quiet_reports.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  support::SilenceReports();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The decoded picture is a temporary that lives to the end of this statement; a null one makes
  // TouchPicture return at once.
  TouchPicture(LoadTiffFromMemory(data, size).get());
  return 0;
}

// Decodes arbitrary bytes as a JPEG file; boxes and debug lines are answered quietly.
#include <cstddef>
#include <cstdint>

#include "archive/image_decode.h"
#include "platform/debug_output.h"
#include "platform/message_box.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::SetMessageBoxPresenter([](const platform::MessageBoxRequest&) { return platform::MessageBoxResult::Ok; });
  platform::SetDebugSink([](const char*) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PackedDibPtr dib = LoadJpegFromMemory(data, size);
  if (dib) {
    // Touch every byte the header claims, so a short block shows up under the sanitizer.
    const DibView view = dib->View();
    volatile std::uint8_t sum = 0;
    for (std::uint32_t i = 0; i < view.imageBytes; ++i) sum = sum + view.bits[i];
  }
  return 0;
}

// Loads the input as a picture file (BMP, PNG, HBM) and as a packed DIB into 16-bit and 32-bit
// surfaces, then saves nothing but walks what was loaded.
#include <cstddef>
#include <cstdint>

#include "dxdraw/surface.h"
#include "support/quiet_reports.h"

namespace {

void Touch(DxDraw::DxSurface* surface) {
  if (!surface->IsCreated()) return;
  volatile std::uint8_t sink = 0;
  for (int y = 0; y < surface->AbsHeight(); y += 7) sink = sink + *surface->PixelAddress(surface->Width() - 1, y);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  support::SilenceReports();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (int bits : {16, 32}) {
    DxDraw::DxSurface* surface = DxDraw::CreateSurface(bits);
    if (surface->LoadPicture(data, size)) Touch(surface);
    if (surface->LoadDIB(data, size)) Touch(surface);
    surface->Release();
  }
  return 0;
}

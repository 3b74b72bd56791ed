// Reads arbitrary bytes as tavoka.ini, from a file in memory.
#include <cstddef>
#include <cstdint>

#include "app/cmdline.h"
#include "app/settings.h"
#include "support/memory_file.h"
#include "support/quiet_reports.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  support::SilenceReports();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const support::MemoryFile file("tavoka_settings_fuzz");
  if (!file.Hold(data, size)) return 0;
  g_CmdLine = "tavoka";  // the settings' Options are added to it
  ReadSettings(file.Path());
  return 0;
}

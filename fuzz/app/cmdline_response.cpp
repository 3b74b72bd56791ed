// Reads arbitrary bytes as a response file of the command line, from a file in memory.
#include <cstddef>
#include <cstdint>

#include "app/cmdline.h"
#include "support/memory_file.h"
#include "support/quiet_reports.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  support::SilenceReports();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const support::MemoryFile file("tavoka_response_fuzz");
  if (!file.Hold(data, size)) return 0;
  CmdLine line("@" + file.Path());
  while (line.NextArg()) {
  }
  return 0;
}

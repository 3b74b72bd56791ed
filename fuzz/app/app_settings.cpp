// Reads arbitrary bytes as tavoka.ini and as a response file of the command line.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/cmdline.h"
#include "app/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/tavoka_settings_fuzz_" + std::to_string(getpid()) + ".ini";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  g_CmdLine = "tavoka";
  ReadSettings(path);
  CmdLine line("@" + path);
  while (line.NextArg()) {
  }
  return 0;
}

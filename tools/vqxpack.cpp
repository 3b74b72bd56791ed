// vqxpack: turns a folder into a VQX archive.
//   vqxpack [-5|-6] [-s] [-c none|zlib|lzss] FOLDER ARCHIVE
// -5, -6: the version (6 by default); -s: scrambled tables; -c: how files are stored (LZSS
// needs version 6; nested ".vqx" archives are always stored). The archive replaces ARCHIVE
// only once it is written whole; on any error ARCHIVE is left as it was and the exit code is 1.
#include <signal.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "archive/vqx_format.h"
#include "support/vqx_folder_pack.h"
#include "support/vqx_writer.h"

namespace {

// Installed with SA_RESETHAND and SA_NODEFER, so that raising the signal again ends the program
// as the signal would have.
[[noreturn]] void StopOnSignal(int signal) {
  support::RemovePartialArchive();
  std::raise(signal);
  std::_Exit(128 + signal);
}

int Usage() {
  std::fprintf(stderr, "usage: vqxpack [-5|-6] [-s] [-c none|zlib|lzss] FOLDER ARCHIVE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int version = 6;
  std::uint8_t flags = 0;
  std::string method = "none";
  int i = 1;
  for (; i < argc && argv[i][0] == '-'; ++i) {
    if (!std::strcmp(argv[i], "-5")) version = 5;
    else if (!std::strcmp(argv[i], "-6")) version = 6;
    else if (!std::strcmp(argv[i], "-s")) flags |= kVqxFlagScrambled;
    else if (!std::strcmp(argv[i], "-c") && i + 1 < argc) method = argv[++i];
    else return Usage();
  }
  if (argc - i != 2 || (method != "none" && method != "zlib" && method != "lzss")) return Usage();
  if (method == "lzss") {
    if (version != 6) {
      std::fprintf(stderr, "vqxpack: LZSS needs version 6\n");
      return 2;
    }
    flags |= kVqxFlagLzss;
  }
  // Past a file-size limit a write fails with EFBIG instead of the signal ending the program,
  // so that the temporary file is removed.
  std::signal(SIGXFSZ, SIG_IGN);
  struct sigaction stop {};
  stop.sa_handler = StopOnSignal;
  stop.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &stop, nullptr);
  try {
    support::VqxWriter writer(version, flags);
    support::AddFolderTree(writer, argv[i], method != "none", [](const std::string& warning) {
      std::fprintf(stderr, "vqxpack: warning: %s\n", warning.c_str());
    });
    writer.WriteTo(argv[i + 1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vqxpack: %s\n", error.what());
    return 1;
  }
  return 0;
}

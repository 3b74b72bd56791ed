// A write run where files cannot grow past a limit, as on a full disk: in a child process, so the
// limit stays there.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <optional>

namespace support {

// What write returned in a child process whose files cannot grow past bytes; nothing when the
// child did not end by itself.
inline std::optional<bool> WriteUnderFileSizeLimit(rlim_t bytes, const std::function<bool()>& write) {
  pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of ending the process
    rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
    _exit(write() ? 0 : 3);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return std::nullopt;
  return WEXITSTATUS(status) == 0;
}

}  // namespace support

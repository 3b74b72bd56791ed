#include "platform/thread_priority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

void SetCurrentThreadPriority(ThreadPriority priority) {
  // On Linux a nice value belongs to the thread whose id is given.
  pid_t thread = static_cast<pid_t>(syscall(SYS_gettid));
  setpriority(PRIO_PROCESS, static_cast<id_t>(thread), priority == ThreadPriority::Highest ? -10 : -5);
}

}  // namespace platform

// Raising the calling thread above its peers, as far as the system lets an ordinary user.
#pragma once

namespace platform {

enum class ThreadPriority { AboveNormal, Highest };

// Best effort: without the right to raise a nice value the thread stays as it is.
void SetCurrentThreadPriority(ThreadPriority priority);

}  // namespace platform

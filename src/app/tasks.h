// Script tasks: sixteen slots of threads that the frame step lets run one at a time; the game
// creates none.
#pragma once

#include <cstdint>

namespace platform {
class TaskThread;
}

using TaskHandle = platform::TaskThread*;
using TaskProc = void (*)(void* argument);

inline constexpr int kTaskSlots = 16;

struct ScriptTask {
  TaskHandle thread;  // null when the slot is free
  int request;        // 0 none, 2 end the thread, 3 abort with ScriptException 3
  int running;        // 1 while the task runs
};

extern int g_CurrentTask;  // the running task's number 1-16, 0 on the main thread

void InitTasks();
// A suspended task in the first free slot; null when none is free.
TaskHandle CreateTask(TaskProc procedure, void* argument);
// On the main thread: runs each live task once, returns 1. Inside a task: hands the turn back
// and returns 0 once resumed.
int ScheduleTasks();
void KillAllTasks();
void SetTaskRequest(TaskHandle thread, int request);
TaskHandle GetCurrentTaskHandle();
// 0 no such task or it has ended, 2 while it runs, else 1.
int GetTaskStatus(TaskHandle thread);

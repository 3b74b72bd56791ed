#include "app/tasks.h"

#include <atomic>

#include "app/frame.h"
#include "platform/clock.h"
#include "platform/task.h"
#include "textscript/run_state.h"

int g_CurrentTask = 0;

namespace {

struct Slot {
  TaskHandle thread = nullptr;
  std::atomic<int> request{0};
  std::atomic<int> running{0};
};

Slot g_Tasks[kTaskSlots];

void FreeSlot(Slot& slot) {
  delete slot.thread;
  slot.thread = nullptr;
  slot.request = 0;
  slot.running = 0;
}

Slot* SlotOf(TaskHandle thread) {
  if (!thread) return nullptr;
  for (Slot& slot : g_Tasks)
    if (slot.thread == thread) return &slot;
  return nullptr;
}

// Inside a task: the requests it must follow now.
void ServeRequests(Slot& slot) {
  if (slot.request == 2) {
    slot.request = 0;
    slot.running = 0;
    platform::TaskThread::EndSelf();
  }
  if (slot.request == 3) {
    slot.request = 0;
    throw ScriptException{3};
  }
}

// The task has handed the turn back (suspended or ended); what escaped it is thrown again here,
// on the thread that gave it the turn.
void TakeTurnBack(Slot& slot) {
  std::exception_ptr error = slot.thread->TakeError();
  if (slot.thread->WaitEnded(0)) FreeSlot(slot);
  if (error) std::rethrow_exception(error);
}

// While a task has the turn, g_CurrentTask names it; however the main thread leaves (a close
// confirmed in the pump throws), it waits for the task to hand the turn back first, so that
// two threads never run script code at once and the main thread is never taken for a task.
class TaskTurn {
 public:
  TaskTurn(Slot& slot, int number) : slot_(slot) {
    g_CurrentTask = number;
    slot.running = 1;
    slot.thread->Resume();
  }
  ~TaskTurn() {
    while (slot_.running == 1 && !slot_.thread->WaitEnded(1)) {
    }
    g_CurrentTask = 0;
  }

 private:
  Slot& slot_;
};

}  // namespace

// A task left from an earlier cycle is ended, not forgotten.
void InitTasks() {
  for (Slot& slot : g_Tasks) {
    if (slot.thread) FreeSlot(slot);
    slot.request = 0;
    slot.running = 0;
  }
  g_CurrentTask = 0;
}

TaskHandle CreateTask(TaskProc procedure, void* argument) {
  for (Slot& slot : g_Tasks) {
    if (slot.thread) continue;
    slot.request = 0;
    slot.running = 0;
    Slot* self = &slot;
    slot.thread = new platform::TaskThread([procedure, argument, self] {
      procedure(argument);
      self->running = 0;
    });
    return slot.thread;
  }
  return nullptr;
}

int ScheduleTasks() {
  if (g_CurrentTask != 0) {
    Slot& slot = g_Tasks[g_CurrentTask - 1];
    ServeRequests(slot);
    slot.running = 0;
    slot.thread->SuspendSelf();
    ServeRequests(slot);
    return 0;
  }
  for (int i = 0; i < kTaskSlots; ++i) {
    Slot& slot = g_Tasks[i];
    if (!slot.thread) continue;
    if (slot.thread->WaitEnded(1)) {
      TakeTurnBack(slot);
      continue;
    }
    {
      TaskTurn turn(slot, i + 1);
      PumpMessages();
      while (slot.running == 1) {
        if (slot.thread->WaitEnded(1)) break;
        PumpMessages();
      }
    }
    TakeTurnBack(slot);
  }
  return 1;
}

void KillAllTasks() {
  for (int i = 0; i < kTaskSlots; ++i) {
    Slot& slot = g_Tasks[i];
    if (!slot.thread || slot.thread->WaitEnded(0)) continue;
    g_CurrentTask = i + 1;
    slot.request = 2;
    slot.thread->Resume();
    platform::SleepMs(10);
    slot.thread->WaitEnded(1000);
  }
  for (Slot& slot : g_Tasks)
    if (slot.thread) FreeSlot(slot);
  g_CurrentTask = 0;
}

void SetTaskRequest(TaskHandle thread, int request) {
  Slot* slot = SlotOf(thread);
  if (!slot) return;
  if (slot->thread->WaitEnded(0)) FreeSlot(*slot);
  else slot->request = request;
}

TaskHandle GetCurrentTaskHandle() { return g_CurrentTask ? g_Tasks[g_CurrentTask - 1].thread : nullptr; }

int GetTaskStatus(TaskHandle thread) {
  Slot* slot = SlotOf(thread);
  if (!slot) return 0;
  if (slot->thread->WaitEnded(0)) {
    FreeSlot(*slot);
    return 0;
  }
  return slot->running == 1 ? 2 : 1;
}

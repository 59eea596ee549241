#pragma once
// Waits on a user-interface thread that must stay responsive to the system.
#include <windows.h>

// Waits up to timeoutMs for object, as WaitForSingleObject does and with its results,
// while answering what other threads and processes send to this thread. The system calls
// a low-level keyboard hook that way, on the thread that installed it: a thread that only
// waited would hold up every key of the desktop, and the system removes a hook that keeps
// it waiting. Posted messages are left in the queue.
DWORD AfxWaitAnsweringSentMessages(HANDLE object, DWORD timeoutMs);

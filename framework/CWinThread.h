#pragma once
// A worker thread and the object that represents it.
// Guarantees: AfxBeginThread starts proc(param) on a new thread created through the C run
// time, at the given priority, suspended when CREATE_SUSPENDED is asked for (ResumeThread then
// starts it). m_bAutoDelete is read once, when the thread starts running: set it before
// resuming a suspended thread. With it set (the default) the object is deleted on the thread
// when proc returns; with it clear the thread never touches the object after proc has
// returned, so the owner may delete the object at any time (the destructor closes m_hThread;
// a thread still running goes on without its object).
#include <windows.h>

#include "framework/CCmdTarget.h"

using AFX_THREADPROC = UINT (*)(LPVOID param);

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)

    CWinThread() = default;  // no thread of its own (the application object)
    CWinThread(AFX_THREADPROC proc, LPVOID param);
    ~CWinThread() override;
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;

    // createFlags: 0 or CREATE_SUSPENDED. FALSE when the thread could not be created.
    BOOL CreateThread(DWORD createFlags = 0, UINT stackSize = 0,
                      LPSECURITY_ATTRIBUTES security = nullptr);
    DWORD ResumeThread();
    BOOL SetThreadPriority(int priority);

    HANDLE m_hThread = nullptr;
    DWORD m_nThreadID = 0;
    BOOL m_bAutoDelete = TRUE;

private:
    static unsigned __stdcall ThreadEntry(void* self);
    AFX_THREADPROC m_pfnThreadProc = nullptr;
    LPVOID m_pThreadParams = nullptr;
};

// Creates the thread object and its thread; null when the thread could not be created.
CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param,
                           int priority = THREAD_PRIORITY_NORMAL, UINT stackSize = 0,
                           DWORD createFlags = 0, LPSECURITY_ATTRIBUTES security = nullptr);

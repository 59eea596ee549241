/*
 * Runs a procedure on a worker thread and links the thread to the object that stands for it.
 * AfxBeginThread creates the thread suspended, sets its priority and then resumes it unless told
 * not to. ThreadEntry calls the procedure and afterwards deletes the object if m_bAutoDelete was
 * set.
 */
#include "framework/CWinThread.h"

#include <process.h>

#include <cerrno>

#include "framework/Trace.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

CWinThread::CWinThread(AFX_THREADPROC proc, LPVOID param)
    : m_pfnThreadProc(proc), m_pThreadParams(param) {}

CWinThread::~CWinThread() {
    if (m_hThread) ::CloseHandle(m_hThread);
}

unsigned __stdcall CWinThread::ThreadEntry(void* self) {
    auto* thread = static_cast<CWinThread*>(self);
    // Copied first, because the owner may delete an object that does not delete itself while the
    // procedure is still running.
    const bool autoDelete = thread->m_bAutoDelete;
    UINT exitCode = thread->m_pfnThreadProc(thread->m_pThreadParams);
    if (autoDelete) delete thread;
    return exitCode;
}

BOOL CWinThread::CreateThread(DWORD createFlags, UINT stackSize, LPSECURITY_ATTRIBUTES security) {
    // A second call fails even after the thread has ended, since m_hThread stays set until the
    // destructor.
    if (m_hThread || !m_pfnThreadProc) return FALSE;
    // Always suspended at first: an auto-deleting object could otherwise be gone before the
    // handle and id are stored in it.
    unsigned id = 0;
    uintptr_t handle =
        _beginthreadex(security, stackSize, ThreadEntry, this, CREATE_SUSPENDED, &id);
    if (!handle) {
        Trace("CWinThread: cannot create a thread (errno %d)", errno);
        return FALSE;
    }
    m_hThread = reinterpret_cast<HANDLE>(handle);
    m_nThreadID = id;
    if (!(createFlags & CREATE_SUSPENDED)) ResumeThread();
    return TRUE;
}

DWORD CWinThread::ResumeThread() { return ::ResumeThread(m_hThread); }

BOOL CWinThread::SetThreadPriority(int priority) {
    return ::SetThreadPriority(m_hThread, priority);
}

CWinThread* AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority, UINT stackSize,
                           DWORD createFlags, LPSECURITY_ATTRIBUTES security) {
    auto* thread = new CWinThread(proc, param);
    if (!thread->CreateThread(createFlags | CREATE_SUSPENDED, stackSize, security)) {
        delete thread;
        return nullptr;
    }
    // Must come before the resume: once running, an auto-deleting object may be gone at any
    // moment.
    thread->SetThreadPriority(priority);
    if (!(createFlags & CREATE_SUSPENDED)) thread->ResumeThread();
    return thread;
}

/*
 * Creates the mutex and releases it; without a handle, Unlock returns FALSE.
 */
#include "framework/CMutex.h"

CMutex::CMutex(BOOL initiallyOwn, const char* name, LPSECURITY_ATTRIBUTES security) {
    m_hObject = ::CreateMutexA(security, initiallyOwn, name);
}

BOOL CMutex::Unlock() { return m_hObject && ::ReleaseMutex(m_hObject); }

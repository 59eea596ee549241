/*
 * Waits on the owned handle and closes it; a timeout and a failed wait both give FALSE.
 */
#include "framework/CSyncObject.h"

CSyncObject::~CSyncObject() {
    if (m_hObject) ::CloseHandle(m_hObject);
}

BOOL CSyncObject::Lock(DWORD timeout) {
    if (!m_hObject) return FALSE;
    DWORD r = ::WaitForSingleObject(m_hObject, timeout);
    return r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
}

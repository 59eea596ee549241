/*
 * Waits on several kernel objects and records by index which ones were obtained, so that Unlock
 * gives back just those.
 */
#include "framework/CMultiLock.h"

CMultiLock::CMultiLock(CSyncObject* const objects[], DWORD count, BOOL initialLock)
    : m_objects(objects, objects + count), m_acquired(count, false) {
    for (CSyncObject* object : m_objects) m_handles.push_back(object->m_hObject);
    if (initialLock) Lock();
}

CMultiLock::~CMultiLock() { Unlock(); }

DWORD CMultiLock::Lock(DWORD timeout, BOOL waitForAll, DWORD wakeMask) {
    const DWORD count = static_cast<DWORD>(m_handles.size());
    DWORD r = wakeMask ? ::MsgWaitForMultipleObjects(count, m_handles.data(), waitForAll, timeout,
                                                      wakeMask)
                       : ::WaitForMultipleObjects(count, m_handles.data(), waitForAll, timeout);
    // A result of WAIT_OBJECT_0 + count means a queued message, lies outside both ranges and marks
    // nothing.
    if (r < WAIT_OBJECT_0 + count || (r >= WAIT_ABANDONED_0 && r < WAIT_ABANDONED_0 + count)) {
        if (waitForAll) {
            m_acquired.assign(count, true);
        } else {
            // With three objects, WAIT_ABANDONED_0 + 2 marks index 2.
            m_acquired[r < WAIT_ABANDONED_0 ? r - WAIT_OBJECT_0 : r - WAIT_ABANDONED_0] = true;
        }
    }
    return r;
}

BOOL CMultiLock::Unlock() {
    BOOL all = TRUE;
    for (size_t i = 0; i < m_objects.size(); ++i) {
        if (!m_acquired[i]) continue;
        // An object whose Unlock fails stays marked, so a later call tries it again.
        if (m_objects[i]->Unlock()) m_acquired[i] = false;
        else all = FALSE;
    }
    return all;
}

#pragma once
// Waits on several synchronisation objects at once (at most MAXIMUM_WAIT_OBJECTS).
// Guarantees: Lock returns what WaitForMultipleObjects (or, with a wake mask,
// MsgWaitForMultipleObjects) returns: WAIT_OBJECT_0 + the lowest index of a signalled object
// when not waiting for all, WAIT_OBJECT_0 + count for a queued message that matches the wake
// mask, WAIT_ABANDONED_0 + index, WAIT_TIMEOUT or WAIT_FAILED. Objects acquired by Lock are
// given back by Unlock and by the destructor. The objects must outlive the lock.
#include <vector>

#include "framework/CSyncObject.h"

class CMultiLock {
public:
    CMultiLock(CSyncObject* const objects[], DWORD count, BOOL initialLock = FALSE);
    ~CMultiLock();
    CMultiLock(const CMultiLock&) = delete;
    CMultiLock& operator=(const CMultiLock&) = delete;

    DWORD Lock(DWORD timeout = INFINITE, BOOL waitForAll = TRUE, DWORD wakeMask = 0);
    BOOL Unlock();

private:
    std::vector<CSyncObject*> m_objects;
    std::vector<HANDLE> m_handles;
    std::vector<bool> m_acquired;
};

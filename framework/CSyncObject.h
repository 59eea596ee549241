#pragma once
// Base of the kernel synchronisation objects. Owns m_hObject and closes it once, in the
// destructor. A failed creation leaves m_hObject null; Lock on it then fails.
#include <windows.h>

class CSyncObject {
public:
    CSyncObject() = default;
    virtual ~CSyncObject();
    CSyncObject(const CSyncObject&) = delete;
    CSyncObject& operator=(const CSyncObject&) = delete;

    operator HANDLE() const { return m_hObject; }
    // TRUE when the object was acquired (an abandoned mutex counts as acquired).
    virtual BOOL Lock(DWORD timeout = INFINITE);
    // Gives back what Lock acquired (nothing to give back for an event).
    virtual BOOL Unlock() = 0;

    HANDLE m_hObject = nullptr;
};

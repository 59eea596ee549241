#pragma once
// One tray program per logon session, decided by a named mutex that the first instance
// creates and keeps until it ends.
#include <windows.h>

class CSingleInstance {
public:
    virtual ~CSingleInstance() = default;

    // TRUE when this process created the mutex. The handle is deliberately never closed:
    // the mutex must stay owned by this process for as long as it runs.
    BOOL IsFirstInstance(LPCSTR name);
};

#pragma once
// Kernel event. A name opens the existing event of that name in the session's namespace
// (the creation settings then play no part) or creates it.
#include "framework/CSyncObject.h"

class CEvent : public CSyncObject {
public:
    explicit CEvent(BOOL initiallySignalled = FALSE, BOOL manualReset = FALSE,
                    const char* name = nullptr, LPSECURITY_ATTRIBUTES security = nullptr);
    BOOL SetEvent();
    BOOL ResetEvent();
    BOOL Unlock() override { return TRUE; }
};

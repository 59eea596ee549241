#pragma once
// Kernel mutex, unnamed or named. A name opens the existing mutex of that name in the
// session's namespace (initial ownership is then not taken) or creates it.
#include "framework/CSyncObject.h"

class CMutex : public CSyncObject {
public:
    explicit CMutex(BOOL initiallyOwn = FALSE, const char* name = nullptr,
                    LPSECURITY_ATTRIBUTES security = nullptr);
    BOOL Unlock() override;
};

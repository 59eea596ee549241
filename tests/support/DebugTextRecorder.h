#pragma once
// Records the texts this process passes to OutputDebugString while an instance lives, for
// tests of code that reports its failures only there. One instance at a time.
#include <windows.h>

#include <string>
#include <vector>

class DebugTextRecorder {
public:
    DebugTextRecorder();
    ~DebugTextRecorder();
    DebugTextRecorder(const DebugTextRecorder&) = delete;
    DebugTextRecorder& operator=(const DebugTextRecorder&) = delete;

    const std::vector<std::string>& Texts() const { return m_texts; }

private:
    // OutputDebugStringA raises DBG_PRINTEXCEPTION_C with the text before a debugger or
    // the system sees it; a vectored handler is offered it first and lets it go on.
    static LONG CALLBACK OnException(EXCEPTION_POINTERS* info);

    PVOID m_handler;
    std::vector<std::string> m_texts;
};

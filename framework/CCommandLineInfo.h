#pragma once
// What the program's command line asks for.
// Guarantees: arguments beginning with '/' or '-' are flags and are ignored; the first other
// argument, as given (case and all, possibly empty), is m_strFileName; later ones are
// ignored. With no such argument m_strFileName is empty.
#include "framework/CString.h"

class CCommandLineInfo {
public:
    // Takes the next argument (without the program name).
    void ParseParam(const char* argument);

    CString m_strFileName;

private:
    bool m_bHaveFileName = false;
};

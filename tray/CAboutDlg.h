#pragma once
// The about box: the program icon and "Tovani Ver " followed by the version stored in
// the registry, read each time the box opens.
#include "framework/CDialog.h"
#include "framework/CString.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
    ~CAboutDlg() override = default;

    BOOL OnInitDialog() override;

    // HKEY_LOCAL_MACHINE\SOFTWARE\KADO "Version", read into a 20-byte buffer: the text up
    // to its terminating zero, or empty when the key or value is missing or the value does
    // not fit the buffer with its terminator (19 characters at most).
    static void ReadVersionText(CString& version);

    DECLARE_MESSAGE_MAP()
};

#pragma once
// A modal message box captioned with the application title and owned by the application's
// main window when there is one; returns the button chosen.
#include <windows.h>

int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpContext = 0);

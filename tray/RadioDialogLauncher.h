#pragma once
// Runs the radio pop-up that fits the radio state, modally, for the main frame: the
// selection while the hard switch is on, the switch-off notice while it is off, nothing
// without a radio. Keeping to one pop-up at a time and handing over the keyboard hook are
// the frame's part (CMainFrame::ShowRadioDialog). User-interface thread only.
#include "tray/CAppKit.h"

// status: what CMainFrame::GetCurrentStatus returned. appKit brings the program to the
// foreground before either pop-up opens, so the pop-up gets the keyboard.
void RunRadioDialog(int status, CAppKit& appKit);

// Closes the pop-up being run, if any, as if it had been cancelled: the program ends
// while its modal loop runs.
void CloseRunningRadioDialog();

// The window of the pop-up being run, or null.
HWND RunningRadioDialogWindow();

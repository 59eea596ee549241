#pragma once
// What the benchmarks and their baseline programs share: the baselines' hidden windows, by
// which the benchmarks find, arm and end them.
#include <windows.h>

// PopupBaseline: shows a plain dialog on the radio hotkey while armed.
#define POPUP_BASELINE_CLASS "KadoBenchPopupBaseline"
// PopupSkinBaseline: shows the pop-up's picture, made ready at its start, on the same key.
#define POPUP_SKIN_BASELINE_CLASS "KadoBenchPopupSkinBaseline"
// HookBaseline: a low-level keyboard hook that only passes every key on, while armed.
#define HOOK_BASELINE_CLASS "KadoBenchHookBaseline"
// TrayBaseline: a hidden window and one notification-area icon with a tip.
#define TRAY_BASELINE_CLASS "KadoBenchTrayBaseline"

// Sent to a pop-up baseline's or HookBaseline's window: wParam 1 installs its keyboard hook, 0
// removes it. WM_CLOSE ends any of them.
const UINT BASELINE_ARM = WM_APP + 1;
// The radio pop-up's size: its background image's.
const int POPUP_WIDTH = 257, POPUP_HEIGHT = 201;

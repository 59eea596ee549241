#pragma once
// What PopupLatencyBench and its baseline program share.
#include <windows.h>

// The baseline's hidden window, found by the benchmark.
#define BASELINE_WINDOW_CLASS "KadoBenchBaseline"
// Sent to that window: wParam 1 installs its keyboard hook, 0 removes it.
const UINT BASELINE_ARM = WM_APP + 1;
// The radio pop-up's size: its background image's.
const int POPUP_WIDTH = 257, POPUP_HEIGHT = 201;

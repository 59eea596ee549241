#pragma once
// A window of the tray program's class in the test's own process, so that a program
// looking for a running tray program finds one.
#include <windows.h>

#include "core/KadoContract.h"

class TrayStandIn {
public:
    TrayStandIn() {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = KADO_WINDOW_CLASS;
        ::RegisterClassA(&wc);
        m_hWnd = ::CreateWindowA(KADO_WINDOW_CLASS, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                 wc.hInstance, nullptr);
    }
    ~TrayStandIn() { ::DestroyWindow(m_hWnd); }
    TrayStandIn(const TrayStandIn&) = delete;
    TrayStandIn& operator=(const TrayStandIn&) = delete;

    HWND m_hWnd;
};

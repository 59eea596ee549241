// The tray program's entry point and its one application object.
#include "framework/CWinApp.h"
#include "tray/CKadoApp.h"

CKadoApp theApp;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR cmdLine, int cmdShow) {
    return AfxWinMain(instance, previous, cmdLine, cmdShow);
}

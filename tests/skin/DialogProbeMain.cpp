// Runs the switch-off dialog's skin once on the real system binding and prints whether
// dwmapi.dll was loaded before and after the dialog's initialisation, and the result.
#include <windows.h>
#include <gdiplus.h>

#include <cstdio>

#include "skin/SkinArchive.h"
#include "tests/skin/ShippedArchive.h"
#include "tests/skin/SkinTestDialog.h"
#include "tests/support/GdiplusSession.h"
#include "ui/res/resource.h"

int main() {
    GdiplusSession gdiplus;
    if (gdiplus.Status() != Gdiplus::Ok) return 2;
    INT_PTR result = 0;
    bool before = false, after = false;
    {
        SkinArchive archive;
        const ArchiveBytes bytes = ShippedArchive();
        archive.Load(bytes.pData, bytes.nSize);
        before = ::GetModuleHandleA("dwmapi.dll") != nullptr;
        CSkinTestDlg dlg(IDD_SWITCHOFF_DIALOG, archive.FindStream("image/W1x_map.png"));
        dlg.m_afterBase = [&](CSkinTestDlg& d, BOOL) {
            after = ::GetModuleHandleA("dwmapi.dll") != nullptr;
            d.EndDialog(IDOK);
        };
        result = dlg.DoModal();
    }
    std::printf("dwmapi before %d after %d\nresult %d\n", before, after, static_cast<int>(result));
    return 0;
}

#include "installer/DesktopShell.h"

#include <exdisp.h>
#include <oleauto.h>
#include <servprov.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shlobj.h>

namespace {

// Releases the interface it holds.
template <class I>
class ComRef {
public:
    ComRef() = default;
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    ~ComRef() {
        if (m_pInterface) m_pInterface->Release();
    }
    I* operator->() const { return m_pInterface; }
    I** Out() { return &m_pInterface; }
    void** OutVoid() { return reinterpret_cast<void**>(&m_pInterface); }

private:
    I* m_pInterface = nullptr;
};

// The shell view of the desktop, from the desktop window in the shell's window list.
HRESULT DesktopView(ComRef<IShellView>& view) {
    ComRef<IShellWindows> windows;
    HRESULT hr = ::CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER,
                                    IID_IShellWindows, windows.OutVoid());
    if (FAILED(hr)) return hr;
    VARIANT desktop;
    ::VariantInit(&desktop);
    V_VT(&desktop) = VT_I4;
    V_I4(&desktop) = CSIDL_DESKTOP;
    VARIANT empty;
    ::VariantInit(&empty);
    long window = 0;
    ComRef<IDispatch> browserDispatch;
    hr = windows->FindWindowSW(&desktop, &empty, SWC_DESKTOP, &window, SWFO_NEEDDISPATCH,
                               browserDispatch.Out());
    if (hr != S_OK) return FAILED(hr) ? hr : E_FAIL;
    ComRef<IServiceProvider> services;
    hr = browserDispatch->QueryInterface(IID_IServiceProvider, services.OutVoid());
    if (FAILED(hr)) return hr;
    ComRef<IShellBrowser> browser;
    hr = services->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, browser.OutVoid());
    if (FAILED(hr)) return hr;
    return browser->QueryActiveShellView(view.Out());
}

}  // namespace

HRESULT ShellExecuteOnDesktop(const wchar_t* program) {
    ComRef<IShellView> view;
    HRESULT hr = DesktopView(view);
    if (FAILED(hr)) return hr;
    ComRef<IDispatch> background;
    hr = view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, background.OutVoid());
    if (FAILED(hr)) return hr;
    ComRef<IShellFolderViewDual> folderView;
    hr = background->QueryInterface(IID_IShellFolderViewDual, folderView.OutVoid());
    if (FAILED(hr)) return hr;
    ComRef<IDispatch> application;
    hr = folderView->get_Application(application.Out());
    if (FAILED(hr)) return hr;
    ComRef<IShellDispatch2> shell;
    hr = application->QueryInterface(IID_IShellDispatch2, shell.OutVoid());
    if (FAILED(hr)) return hr;

    BSTR file = ::SysAllocString(program);
    if (!file) return E_OUTOFMEMORY;
    VARIANT none;  // no arguments; the shell's own folder
    ::VariantInit(&none);
    VARIANT verb;
    ::VariantInit(&verb);
    V_VT(&verb) = VT_BSTR;
    V_BSTR(&verb) = ::SysAllocString(L"open");
    VARIANT show;
    ::VariantInit(&show);
    V_VT(&show) = VT_I4;
    V_I4(&show) = SW_SHOWNORMAL;
    hr = V_BSTR(&verb) ? shell->ShellExecute(file, none, none, verb, show) : E_OUTOFMEMORY;
    ::VariantClear(&verb);
    ::SysFreeString(file);
    return hr;
}

#include "tests/tray/Accessibility.h"

#include <oleacc.h>

namespace {

std::string Narrow(BSTR text) {
    if (!text) return std::string();
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) ::WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], n, nullptr, nullptr);
    if (!out.empty()) out.pop_back();  // the NUL
    return out;
}

std::string Failure(HRESULT hr) { return "<no name: " + std::to_string(static_cast<long>(hr)) + ">"; }

std::string NameOf(IAccessible* object, VARIANT child) {
    BSTR name = nullptr;
    const HRESULT hr = object->get_accName(child, &name);
    std::string out = hr == S_OK ? Narrow(name) : Failure(hr);
    ::SysFreeString(name);
    object->Release();
    return out;
}

VARIANT Self() {
    VARIANT self;
    ::VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

IAccessible* ClientObject(HWND hwnd) {
    // __uuidof: MinGW's oleacc import library holds IID_IAccessible as a code thunk.
    IAccessible* object = nullptr;
    if (FAILED(::AccessibleObjectFromWindow(hwnd, OBJID_CLIENT, __uuidof(IAccessible),
                                            reinterpret_cast<void**>(&object))))
        return nullptr;
    return object;
}

}  // namespace

std::string AccName(HWND hwnd) {
    IAccessible* object = ClientObject(hwnd);
    return object ? NameOf(object, Self()) : Failure(E_FAIL);
}

bool AccFocused(HWND hwnd) {
    IAccessible* object = ClientObject(hwnd);
    if (!object) return false;
    VARIANT state;
    ::VariantInit(&state);
    const HRESULT hr = object->get_accState(Self(), &state);
    object->Release();
    return SUCCEEDED(hr) && state.vt == VT_I4 && (state.lVal & STATE_SYSTEM_FOCUSED);
}

std::string AccName(const WinEvent& event) {
    IAccessible* object = nullptr;
    VARIANT child;
    ::VariantInit(&child);
    const HRESULT hr = ::AccessibleObjectFromEvent(event.hwnd, static_cast<DWORD>(event.object),
                                                   static_cast<DWORD>(event.child), &object, &child);
    if (FAILED(hr) || !object) return Failure(hr);
    return NameOf(object, child);
}

FocusEvents* FocusEvents::s_pActive = nullptr;

FocusEvents::FocusEvents(DWORD pid) {
    s_pActive = this;
    m_hHook = ::SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_FOCUS, nullptr, OnEvent, pid, 0,
                                WINEVENT_OUTOFCONTEXT);
}

FocusEvents::~FocusEvents() {
    if (m_hHook) ::UnhookWinEvent(m_hHook);
    s_pActive = nullptr;
}

void CALLBACK FocusEvents::OnEvent(HWINEVENTHOOK, DWORD, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
    if (s_pActive) s_pActive->m_seen.push_back({hwnd, object, child});
}

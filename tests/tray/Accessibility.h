#pragma once
// What a screen reader reads from another program's windows: names and focus through
// Active Accessibility, and the focus events it follows through a WinEvent hook.
#include <windows.h>

#include <string>
#include <vector>

// COM for this thread, as long as the object lives: oleacc's objects need it.
class ComThread {
public:
    ComThread() { ::CoInitialize(nullptr); }
    ~ComThread() { ::CoUninitialize(); }
    ComThread(const ComThread&) = delete;
    ComThread& operator=(const ComThread&) = delete;
};

// The accName of a window's client object (AccessibleObjectFromWindow, OBJID_CLIENT), or
// "<no name: hr>" when it has none.
std::string AccName(HWND hwnd);
// Whether that object's accState says focused.
bool AccFocused(HWND hwnd);

struct WinEvent {
    HWND hwnd;
    LONG object;
    LONG child;
};
// The accName of the object an event is about (AccessibleObjectFromEvent).
std::string AccName(const WinEvent& event);

// EVENT_OBJECT_FOCUS as raised in one process, hooked out of context: delivered to this
// thread while it pumps messages. One at a time (the hook procedure has no context).
class FocusEvents {
public:
    explicit FocusEvents(DWORD pid);
    ~FocusEvents();
    FocusEvents(const FocusEvents&) = delete;
    FocusEvents& operator=(const FocusEvents&) = delete;

    bool Hooked() const { return m_hHook != nullptr; }
    const std::vector<WinEvent>& Seen() const { return m_seen; }
    void Clear() { m_seen.clear(); }

private:
    static void CALLBACK OnEvent(HWINEVENTHOOK, DWORD, HWND hwnd, LONG object, LONG child, DWORD, DWORD);
    static FocusEvents* s_pActive;
    HWINEVENTHOOK m_hHook = nullptr;
    std::vector<WinEvent> m_seen;
};

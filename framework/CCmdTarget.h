#pragma once
// Objects that take commands, and the message maps that bind messages to handlers.
//
// A class lists its handlers in a static table: DECLARE_MESSAGE_MAP() in the class body (it
// leaves the body in protected access) and, in the .cpp,
//
//   BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
//       ON_MESSAGE(WM_CREATE, OnCreate)
//       ON_MESSAGE(WM_STATUS_REFRESH, OnStatusRefresh)
//       ON_COMMAND(ID_APP_EXIT, OnExitRequest)
//       ON_BN_CLICKED(IDC_BTN_SWITCH_OFF, OnSwitchOffClicked)
//   END_MESSAGE_MAP()
//
// Entry kinds, and the one handler signature each accepts (checked when the table compiles):
//   ON_MESSAGE(message, h)  LRESULT h(WPARAM wParam, LPARAM lParam)
//       Any window message other than WM_COMMAND: system messages and private values alike
//       (0x8064, 0x8082, 0x04C4 ...). Both parameters arrive as sent; the return value is the
//       message's result. The window's default processing runs only if the handler calls
//       CWnd::Default().
//   ON_COMMAND(id, h)       void h()
//       WM_COMMAND with that id from a menu or an accelerator (and from a control sending
//       code 0, which is BN_CLICKED). The result is 0.
//   ON_BN_CLICKED(id, h)    void h()
//       BN_CLICKED from the button control with that id. The result is 0.
//
// Guarantees: the object's own table is searched first, then each base class's table in turn
// up to CCmdTarget; the first matching entry runs and no other. A class overrides a base
// entry by listing the same message or command. An empty table is allowed.
#include <windows.h>

#include "framework/CObject.h"

class CCmdTarget;

struct MessageMapEntry {
    UINT message;  // WM_COMMAND for commands
    UINT code;     // commands: notification code (0 for menus and accelerators); else 0
    UINT id;       // commands: command or control id; else 0
    LRESULT (*handler)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);  // null ends a table
};

struct MessageMap {
    const MessageMap* (*base)();  // the base class's table; null for CCmdTarget's
    const MessageMapEntry* entries;
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)

    // Runs the handler for command id with notification code (0 for menus and accelerators);
    // TRUE when one ran. Frames extend this to route through their view and the application.
    virtual BOOL OnCmdMsg(UINT id, int code);

protected:
    static const MessageMap* GetThisMessageMap();
    virtual const MessageMap* GetMessageMap() const;
    // The first entry for message, code and id, searching from this class to its bases.
    const MessageMapEntry* FindMessageEntry(UINT message, UINT code, UINT id) const;
};

// The adapters a table stores: each calls one member function through the object pointer.
// A handler with another signature has no HandlerClass and fails to compile here.
namespace msgmap {
template <class F> struct MessageHandlerClass;
template <class C> struct MessageHandlerClass<LRESULT (C::*)(WPARAM, LPARAM)> { using type = C; };
template <class F> struct CommandHandlerClass;
template <class C> struct CommandHandlerClass<void (C::*)()> { using type = C; };

template <auto handler>
LRESULT CallMessageHandler(CCmdTarget* target, WPARAM wParam, LPARAM lParam) {
    using C = typename MessageHandlerClass<decltype(handler)>::type;
    return (static_cast<C*>(target)->*handler)(wParam, lParam);
}

template <auto handler>
LRESULT CallCommandHandler(CCmdTarget* target, WPARAM, LPARAM) {
    using C = typename CommandHandlerClass<decltype(handler)>::type;
    (static_cast<C*>(target)->*handler)();
    return 0;
}
}  // namespace msgmap

#define DECLARE_MESSAGE_MAP()                          \
protected:                                             \
    static const MessageMap* GetThisMessageMap();      \
    const MessageMap* GetMessageMap() const override { return GetThisMessageMap(); }

#define BEGIN_MESSAGE_MAP(theClass, baseClass)              \
    const MessageMap* theClass::GetThisMessageMap() {       \
        using ThisClass [[maybe_unused]] = theClass;        \
        using TheBaseClass = baseClass;                     \
        static const MessageMapEntry s_entries[] = {

#define ON_MESSAGE(message, handler) \
    {message, 0, 0, &msgmap::CallMessageHandler<&ThisClass::handler>},
#define ON_COMMAND(id, handler) \
    {WM_COMMAND, 0, id, &msgmap::CallCommandHandler<&ThisClass::handler>},
#define ON_BN_CLICKED(id, handler) \
    {WM_COMMAND, BN_CLICKED, id, &msgmap::CallCommandHandler<&ThisClass::handler>},

#define END_MESSAGE_MAP()                                                         \
            {0, 0, 0, nullptr}};                                                  \
        static const MessageMap s_map = {&TheBaseClass::GetThisMessageMap, s_entries}; \
        return &s_map;                                                            \
    }

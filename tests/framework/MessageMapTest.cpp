// Message maps: which handler a message reaches, and what it answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/CWnd.h"
#include "tests/framework/TestApp.h"

namespace {

enum : UINT {
    MSG_BOTH = 0x8064,       // mapped by the base and the derived class
    MSG_BASE_ONLY = 0x8082,  // mapped by the base class only
    MSG_DERIVED_ONLY = 0x04C4,
    MSG_NOWHERE = 0x8078,
};

// Records each handler that runs, and each handler has an answer of its own, so a test can check
// both which one was chosen and that its result got back to the sender.
class CBaseWnd : public CWnd {
public:
    std::vector<std::string> m_log;

protected:
    LRESULT OnBoth(WPARAM, LPARAM) { return Log("base both", 1); }
    // The sum shows that both parameters arrive unchanged: 40 and 2 give 42 in the cases below.
    LRESULT OnBaseOnly(WPARAM w, LPARAM l) { return Log("base only", static_cast<LRESULT>(w) + l); }
    LRESULT OnCreate(WPARAM, LPARAM) {
        m_log.push_back("create");
        // Default() hands on the message being handled, with its own parameters. Its result must
        // be returned, since -1 would stop the creation.
        return Default();
    }
    LRESULT Log(const char* what, LRESULT result) {
        m_log.push_back(what);
        return result;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
    ON_MESSAGE(MSG_BOTH, OnBoth)
    ON_MESSAGE(MSG_BASE_ONLY, OnBaseOnly)
    ON_MESSAGE(WM_CREATE, OnCreate)
END_MESSAGE_MAP()

class CDerivedWnd : public CBaseWnd {
    // Not an override, as the handlers are not virtual. It wins because the derived class's map is
    // searched before the base's.
    LRESULT OnBoth(WPARAM, LPARAM) { return Log("derived both", 2); }
    LRESULT OnDerivedOnly(WPARAM, LPARAM) { return Log("derived only", 3); }
    // Logs, then lets the window's own procedure store the text.
    LRESULT OnSetText(WPARAM, LPARAM) {
        m_log.push_back("set text");
        // Without this the text would be logged but not stored, and GetWindowText would still give
        // the old title.
        return Default();
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedWnd, CBaseWnd)
    ON_MESSAGE(MSG_BOTH, OnBoth)
    ON_MESSAGE(MSG_DERIVED_ONLY, OnDerivedOnly)
    ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

class MessageMapTest : public MessageLoopTest {};

TEST_F(MessageMapTest, TheMostDerivedEntryAnswersAndUnmappedMessagesGetTheDefault) {
    CDerivedWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, TestWindowClass(), "title", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                             nullptr, nullptr));
    // The object must be bound to its window before creation finishes; otherwise WM_CREATE would
    // pass it by and the log would be empty.
    EXPECT_EQ(std::vector<std::string>{"create"}, wnd.m_log) << "WM_CREATE reaches the object";

    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT result;
        const char* handler;  // null: no handler runs
    };
    // The last two have no handler and fall to the window's default processing: 0 for an unknown
    // message, and 5 for WM_GETTEXTLENGTH, the length of "title".
    const Case cases[] = {
        {MSG_BOTH, 0, 0, 2, "derived both"},
        {MSG_BASE_ONLY, 40, 2, 42, "base only"},
        {MSG_DERIVED_ONLY, 0, 0, 3, "derived only"},
        {MSG_NOWHERE, 5, 6, 0, nullptr},
        {WM_GETTEXTLENGTH, 0, 0, 5, nullptr},
    };
    for (const Case& c : cases) {
        wnd.m_log.clear();
        EXPECT_EQ(c.result, wnd.SendMessage(c.message, c.wParam, c.lParam))
            << std::hex << c.message;
        std::vector<std::string> expected;
        if (c.handler) expected.push_back(c.handler);
        EXPECT_EQ(expected, wnd.m_log) << std::hex << c.message;
    }
}

TEST_F(MessageMapTest, DefaultRunsTheWindowsOwnProcessingForTheCurrentMessage) {
    CDerivedWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, TestWindowClass(), "old", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                             nullptr, nullptr));
    // Drops the "create" entry, so that the log compared below holds only what SetWindowText
    // caused.
    wnd.m_log.clear();
    wnd.SetWindowText("new text");
    CString text;
    wnd.GetWindowText(text);
    EXPECT_STREQ("new text", text);
    EXPECT_EQ(std::vector<std::string>{"set text"}, wnd.m_log);
}

TEST_F(MessageMapTest, TheObjectLetsGoOfItsWindowWhenTheWindowIsDestroyed) {
    CBaseWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, TestWindowClass(), "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                             nullptr, nullptr));
    // Copied because m_hWnd is null after DestroyWindow, and the handle is still needed to ask
    // Windows about the window.
    HWND hWnd = wnd.m_hWnd;
    EXPECT_EQ(&wnd, CWnd::FromHandlePermanent(hWnd));
    EXPECT_TRUE(wnd.DestroyWindow());
    EXPECT_EQ(nullptr, wnd.m_hWnd);
    EXPECT_FALSE(::IsWindow(hWnd));
}

TEST_F(MessageMapTest, AnObjectDestroyedFirstTakesItsWindowAlong) {
    // Declared outside the block so that the handle outlives the object, whose destructor has to
    // destroy the window.
    HWND hWnd;
    {
        CBaseWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(0, TestWindowClass(), "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                 nullptr, nullptr));
        hWnd = wnd.m_hWnd;
    }
    EXPECT_FALSE(::IsWindow(hWnd));
}

TEST_F(MessageMapTest, FromHandleGivesTheBoundObjectElseOneTemporaryObjectPerWindow) {
    CBaseWnd bound;
    ASSERT_TRUE(bound.CreateEx(0, TestWindowClass(), "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                               nullptr, nullptr));
    // Made directly through Windows, so no object is bound to it and FromHandle has to supply a
    // temporary one.
    HWND plain = ::CreateWindowExA(0, TestWindowClass(), "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                   nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(plain);

    EXPECT_EQ(&bound, CWnd::FromHandle(bound.m_hWnd));
    CWnd* temp = CWnd::FromHandle(plain);
    ASSERT_NE(nullptr, temp);
    EXPECT_EQ(plain, temp->m_hWnd);
    // A second lookup gives the same temporary object, not another one. It stays out of the
    // permanent map, as the next check shows.
    EXPECT_EQ(temp, CWnd::FromHandle(plain));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(plain));
    EXPECT_EQ(nullptr, CWnd::FromHandle(nullptr));

    // From here on temp is dangling and must not be used. The plain window belongs to the test,
    // which destroys it itself.
    CWnd::DeleteTempMap();
    EXPECT_TRUE(::IsWindow(plain)) << "dropping a temporary object leaves its window alone";
    ::DestroyWindow(plain);
}

}  // namespace

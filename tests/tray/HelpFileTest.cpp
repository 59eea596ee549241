// The help launcher against recording stand-ins for the shell: the document under the
// Program Files folder opened with "open" from a thread of its own, and nothing opened
// when the folder is unknown.
#include <gtest/gtest.h>

#include <objbase.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "dialogs/HelpFile.h"
#include "tests/support/WaitUntil.h"

namespace {

struct Execute {
    DWORD thread;
    bool apartmentThreaded;  // the calling thread is in a single-threaded COM apartment
    ULONG mask;
    HWND owner;
    std::string verb, file;
    bool parameters, directory;
    INT show;
};

std::vector<Execute> s_executes;
HRESULT s_folderResult;
int s_folderId;
// When set, the shell's call waits for it: a slow verb.
HANDLE s_release = nullptr;
volatile LONG s_executeDone = 0;

HRESULT WINAPI FakeFolder(HWND, int id, HANDLE, DWORD, LPSTR path) {
    s_folderId = id;
    if (SUCCEEDED(s_folderResult)) strcpy(path, "C:\\Program Files");
    return s_folderResult;
}

BOOL WINAPI RecordExecute(SHELLEXECUTEINFOA* info) {
    APTTYPE type = APTTYPE_CURRENT;
    APTTYPEQUALIFIER qualifier;
    const bool sta = SUCCEEDED(::CoGetApartmentType(&type, &qualifier)) &&
                     (type == APTTYPE_STA || type == APTTYPE_MAINSTA);
    if (s_release) ::WaitForSingleObject(s_release, 10000);
    s_executes.push_back({::GetCurrentThreadId(), sta, info->fMask, info->hwnd,
                          info->lpVerb ? info->lpVerb : "", info->lpFile ? info->lpFile : "",
                          info->lpParameters != nullptr, info->lpDirectory != nullptr, info->nShow});
    info->hInstApp = reinterpret_cast<HINSTANCE>(SE_ERR_FNF);  // not the launcher's concern
    ::SetLastError(ERROR_FILE_NOT_FOUND);
    ::InterlockedExchange(&s_executeDone, 1);
    return FALSE;
}

class HelpFile : public ::testing::Test {
protected:
    void SetUp() override {
        s_executes.clear();
        s_folderId = -1;
        s_executeDone = 0;
        HelpShell::s_pfnGetFolderPath = FakeFolder;
        HelpShell::s_pfnExecute = RecordExecute;
    }
    void TearDown() override {
        HelpShell::s_pfnGetFolderPath = ::SHGetFolderPathA;
        HelpShell::s_pfnExecute = ::ShellExecuteExA;
    }
    static bool WaitForExecute() {
        return WaitUntil([] { return ::InterlockedCompareExchange(&s_executeDone, 0, 0) != 0; }, 15000);
    }
};

}  // namespace

TEST_F(HelpFile, OpensTheDocumentUnderProgramFilesFromAThreadOfItsOwn) {
    s_folderResult = S_OK;
    EXPECT_TRUE(OpenHelpFile());
    EXPECT_EQ(s_folderId, CSIDL_PROGRAM_FILES);
    ASSERT_TRUE(WaitForExecute());
    ASSERT_EQ(s_executes.size(), 1u);
    const Execute& e = s_executes[0];
    EXPECT_NE(e.thread, ::GetCurrentThreadId()) << "the shell's verb ran on the hook's thread";
    EXPECT_TRUE(e.apartmentThreaded) << "the shell was called outside a single-threaded apartment";
    EXPECT_TRUE(e.mask & SEE_MASK_NOASYNC) << "the thread may end before the shell's work";
    EXPECT_EQ(e.owner, nullptr);
    EXPECT_EQ(e.verb, "open");
    EXPECT_EQ(e.file, "C:\\Program Files\\Vantor\\Tovani\\tvHelp.mht");
    EXPECT_FALSE(e.parameters);
    EXPECT_FALSE(e.directory);
    EXPECT_EQ(e.show, SW_SHOWNORMAL);
}

// The caller runs the keyboard hook: it must not wait while the shell starts a browser.
TEST_F(HelpFile, TheCallerDoesNotWaitForTheShell) {
    s_folderResult = S_OK;
    s_release = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    EXPECT_TRUE(OpenHelpFile());
    EXPECT_EQ(::InterlockedCompareExchange(&s_executeDone, 0, 0), 0) << "the caller waited for the shell";
    ::SetEvent(s_release);
    EXPECT_TRUE(WaitForExecute());
    ::CloseHandle(s_release);
    s_release = nullptr;
}

TEST_F(HelpFile, AnUnknownFolderOpensNothing) {
    for (HRESULT failure : {E_FAIL, E_INVALIDARG, HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)}) {
        s_folderResult = failure;
        EXPECT_TRUE(OpenHelpFile());
    }
    PumpFor(300);
    EXPECT_TRUE(s_executes.empty()) << "the shell was asked to open " << s_executes[0].file;
}

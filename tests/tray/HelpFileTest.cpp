// The help launcher against recording stand-ins for the shell: the document under the
// Program Files folder opened with "open", and nothing opened when the folder is unknown.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <string>
#include <vector>

#include "dialogs/HelpFile.h"

namespace {

struct Execute {
    HWND owner;
    std::string verb, file;
    bool parameters, directory;
    INT show;
};

std::vector<Execute> s_executes;
HRESULT s_folderResult;
int s_folderId;

HRESULT WINAPI FakeFolder(HWND, int id, HANDLE, DWORD, LPSTR path) {
    s_folderId = id;
    if (SUCCEEDED(s_folderResult)) strcpy(path, "C:\\Program Files");
    return s_folderResult;
}

HINSTANCE WINAPI RecordExecute(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters,
                               LPCSTR directory, INT show) {
    s_executes.push_back({owner, verb ? verb : "", file ? file : "", parameters != nullptr,
                          directory != nullptr, show});
    return reinterpret_cast<HINSTANCE>(2);  // "file not found": not the launcher's concern
}

class HelpFile : public ::testing::Test {
protected:
    void SetUp() override {
        s_executes.clear();
        s_folderId = -1;
        HelpShell::s_pfnGetFolderPath = FakeFolder;
        HelpShell::s_pfnExecute = RecordExecute;
    }
    void TearDown() override {
        HelpShell::s_pfnGetFolderPath = ::SHGetFolderPathA;
        HelpShell::s_pfnExecute = ::ShellExecuteA;
    }
};

}  // namespace

TEST_F(HelpFile, OpensTheDocumentUnderProgramFiles) {
    s_folderResult = S_OK;
    EXPECT_TRUE(OpenHelpFile());
    EXPECT_EQ(s_folderId, CSIDL_PROGRAM_FILES);
    ASSERT_EQ(s_executes.size(), 1u);
    const Execute& e = s_executes[0];
    EXPECT_EQ(e.owner, nullptr);
    EXPECT_EQ(e.verb, "open");
    EXPECT_EQ(e.file, "C:\\Program Files\\Vantor\\Tovani\\tvHelp.mht");
    EXPECT_FALSE(e.parameters);
    EXPECT_FALSE(e.directory);
    EXPECT_EQ(e.show, SW_SHOWNORMAL);
}

TEST_F(HelpFile, AnUnknownFolderOpensNothing) {
    for (HRESULT failure : {E_FAIL, E_INVALIDARG, HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND)}) {
        s_folderResult = failure;
        EXPECT_TRUE(OpenHelpFile());
    }
    EXPECT_TRUE(s_executes.empty()) << "the shell was asked to open " << s_executes[0].file;
}

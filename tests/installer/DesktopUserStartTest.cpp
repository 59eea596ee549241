// How the package's restart action starts the new Kado: an installer whose token is
// elevated (run from an elevated prompt) must leave the start to the desktop's shell and
// never start Kado itself; when the shell cannot, nothing is started and the log says so.
// Wine gives every process an elevated token, so the token's answer comes from a stand-in,
// and so do both ways of starting (seam).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "installer/DesktopUserStart.h"

namespace {

enum class Token { Elevated, Unelevated, Unanswered };

Token s_token;
HRESULT s_shellResult;
DWORD s_directError;  // 0: the direct start succeeds
std::vector<TOKEN_INFORMATION_CLASS> s_asked;
std::vector<std::wstring> s_shellStarts;
std::vector<std::wstring> s_directStarts;

BOOL WINAPI AnswerToken(HANDLE, TOKEN_INFORMATION_CLASS what, LPVOID data, DWORD size, PDWORD needed) {
    s_asked.push_back(what);
    if (s_token == Token::Unanswered || what != TokenElevation || size < sizeof(TOKEN_ELEVATION)) {
        ::SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    static_cast<TOKEN_ELEVATION*>(data)->TokenIsElevated = s_token == Token::Elevated ? 1 : 0;
    *needed = sizeof(TOKEN_ELEVATION);
    return TRUE;
}

HRESULT StartOnDesktop(const wchar_t* program) {
    s_shellStarts.push_back(program);
    return s_shellResult;
}

BOOL WINAPI StartDirectly(SHELLEXECUTEINFOW* info) {
    s_directStarts.push_back(info->lpFile);
    if (s_directError) {
        ::SetLastError(s_directError);
        return FALSE;
    }
    return TRUE;
}

struct Case {
    const char* what;
    Token token;
    HRESULT shellResult;
    DWORD directError;
    bool byShell;   // the desktop's shell was asked
    bool directly;  // the action started it itself
    std::wstring log;
};

const wchar_t kKado[] = L"C:\\Program Files\\Vantor\\Tovani\\Kado.exe";

const Case kCases[] = {
    {"unelevated", Token::Unelevated, S_OK, 0, false, true, L""},
    {"unelevated, the start refused", Token::Unelevated, S_OK, ERROR_FILE_NOT_FOUND, false, true,
     L"RestartKado: cannot start C:\\Program Files\\Vantor\\Tovani\\Kado.exe (error 2)"},
    {"elevated", Token::Elevated, S_OK, 0, true, false, L""},
    {"elevated, no desktop shell", Token::Elevated, E_FAIL, 0, true, false,
     L"RestartKado: Kado is started only unelevated, and the desktop's shell cannot start "
     L"C:\\Program Files\\Vantor\\Tovani\\Kado.exe (error 0x80004005); it starts at the next logon"},
    // A token that cannot be asked may be elevated.
    {"unanswered", Token::Unanswered, S_OK, 0, true, false, L""},
    {"unanswered, the shell refused", Token::Unanswered, E_ACCESSDENIED, 0, true, false,
     L"RestartKado: Kado is started only unelevated, and the desktop's shell cannot start "
     L"C:\\Program Files\\Vantor\\Tovani\\Kado.exe (error 0x80070005); it starts at the next logon"},
};

}  // namespace

TEST(RestartStart, AnElevatedInstallerNeverStartsKadoItself) {
    DesktopUserStart::s_pfnGetTokenInformation = AnswerToken;
    DesktopUserStart::s_pfnShellExecuteOnDesktop = StartOnDesktop;
    DesktopUserStart::s_pfnShellExecuteEx = StartDirectly;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        s_asked.clear();
        s_shellStarts.clear();
        s_directStarts.clear();
        s_token = c.token;
        s_shellResult = c.shellResult;
        s_directError = c.directError;
        EXPECT_EQ(StartForDesktopUser(kKado), c.log);
        EXPECT_EQ(s_asked, std::vector<TOKEN_INFORMATION_CLASS>{TokenElevation});
        const std::vector<std::wstring> once = {kKado}, never;
        EXPECT_EQ(s_shellStarts, c.byShell ? once : never);
        EXPECT_EQ(s_directStarts, c.directly ? once : never);
    }
}

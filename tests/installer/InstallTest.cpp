// The build's package (x64, or x86 from the i686 build) as an administrator deploys it and
// a user meets it: silent install,
// the installed programs run, an upgrade in place, and an uninstall that leaves nothing.
// Runs in a Wine prefix of its own (own_prefix.sh), so every install starts from a clean
// machine and nothing reaches the build tree's prefix.
#include <gtest/gtest.h>
#include <windows.h>

#include <objbase.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/Input.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/Screenshot.h"
#include "tests/support/SimFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TracedProcess.h"
#include "tests/support/WaitUntil.h"
#include "tests/tray/KadoFixture.h"

namespace {

const char kRunKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
const char kVersionKey[] = "SOFTWARE\\KADO";
const char kUninstallKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const char* const kProductFiles[] = {"Kado.exe", "KadoCmd.exe", "tvHelp.mht"};
const char* const kSimulatorFiles[] = {"HWQX.dll", "HwqxSim.exe"};
// The x86 package installs as 64-bit Windows places 32-bit programs: a 32-bit process is
// shown that folder as its Program Files, and the 32-bit registry view as HKLM\SOFTWARE.
#ifdef _WIN64
const char kProgramFiles[] = "C:\\Program Files\\";
const char kVersionKeyIn64BitView[] = "SOFTWARE\\KADO";
#else
const char kProgramFiles[] = "C:\\Program Files (x86)\\";
const char kVersionKeyIn64BitView[] = "SOFTWARE\\WOW6432Node\\KADO";
#endif

std::string WindowsPath(const char* unixPath) {
    std::string path = std::string("Z:") + unixPath;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

std::string Folder(int csidl) {
    char path[MAX_PATH] = {};
    EXPECT_EQ(::SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
    return path;
}

// The program file of the process that owns window.
std::string ProgramOf(HWND window) {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process) return "<cannot open process>";
    char path[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    if (!::QueryFullProcessImageNameA(process, 0, path, &size)) path[0] = '\0';
    ::CloseHandle(process);
    return path;
}

// The program file name of the process that started the one that owns window.
std::string ParentNameOf(HWND window) {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(window, &pid);
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return "<no process list>";
    std::vector<PROCESSENTRY32> processes;
    PROCESSENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32First(snapshot, &entry); more; more = ::Process32Next(snapshot, &entry))
        processes.push_back(entry);
    ::CloseHandle(snapshot);
    for (const PROCESSENTRY32& child : processes)
        if (child.th32ProcessID == pid)
            for (const PROCESSENTRY32& parent : processes)
                if (parent.th32ProcessID == child.th32ParentProcessID) return parent.szExeFile;
    return "<no parent>";
}

// Whether this process's token is elevated, and so msiexec's, which the test starts.
bool TokenIsElevated() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
    TOKEN_ELEVATION elevation = {};
    DWORD size = 0;
    const BOOL asked = ::GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size);
    ::CloseHandle(token);
    return asked && elevation.TokenIsElevated;
}

BOOL CALLBACK ListWindow(HWND window, LPARAM param) {
    char cls[64] = {}, title[128] = {};
    ::GetClassNameA(window, cls, sizeof cls);
    ::GetWindowTextA(window, title, sizeof title);
    *reinterpret_cast<std::string*>(param) += std::string("  ") + cls + " \"" + title + "\"" +
                                              (::IsWindowVisible(window) ? " shown" : " hidden") +
                                              " of " + ProgramOf(window) + "\n";
    return TRUE;
}

// The prefix's top-level windows, one a line, for a wait for one that ran out.
std::string TopLevelWindows() {
    std::string list;
    ::EnumWindows(ListWindow, reinterpret_cast<LPARAM>(&list));
    return list.empty() ? "  none\n" : list;
}

bool Exists(const std::string& path) {
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A string value of HKLM, or "<absent>".
std::string MachineValue(const char* key, const char* name) {
    char data[512] = {};
    DWORD size = sizeof data;
    if (::RegGetValueA(HKEY_LOCAL_MACHINE, key, name, RRF_RT_REG_SZ, nullptr, data, &size) !=
        ERROR_SUCCESS)
        return "<absent>";
    return data;
}

// The version value where 64-bit programs see it.
std::string VersionIn64BitView() {
    HKEY h;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kVersionKeyIn64BitView, 0, KEY_READ | KEY_WOW64_64KEY,
                        &h) != ERROR_SUCCESS)
        return "<absent>";
    char data[64] = {};
    DWORD size = sizeof data;
    LSTATUS status = ::RegGetValueA(h, nullptr, "Version", RRF_RT_REG_SZ, nullptr, data, &size);
    ::RegCloseKey(h);
    return status == ERROR_SUCCESS ? data : "<absent>";
}

bool MachineKeyExists(const char* key) {
    HKEY h;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    ::RegCloseKey(h);
    return true;
}

// The versions of the entries named name in the installed programs of a registry view
// (by default this program's); by default this build's product (the x64 package is a test
// build, named so).
std::vector<std::string> InstalledEntries(const std::string& name = KADO_PRODUCT_NAME,
                                          REGSAM view = 0) {
    std::vector<std::string> versions;
    HKEY h;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kUninstallKey, 0, KEY_READ | view, &h) != ERROR_SUCCESS)
        return versions;
    char sub[256];
    for (DWORD i = 0;; ++i) {
        DWORD size = sizeof sub;
        if (::RegEnumKeyExA(h, i, sub, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        auto value = [&](const char* valueName) {
            char data[512] = {};
            DWORD dataSize = sizeof data;
            if (::RegGetValueA(h, sub, valueName, RRF_RT_REG_SZ, nullptr, data, &dataSize) !=
                ERROR_SUCCESS)
                return std::string("<absent>");
            return std::string(data);
        };
        if (value("DisplayName") == name) versions.push_back(value("DisplayVersion"));
    }
    ::RegCloseKey(h);
    return versions;
}

// Where a shortcut points, read as the shell reads it.
std::string ShortcutTarget(const std::string& lnk) {
    IShellLinkA* link = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                  reinterpret_cast<void**>(&link))))
        return "<no shell link object>";
    std::string target = "<unreadable>";
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        std::wstring wide(lnk.begin(), lnk.end());
        char path[MAX_PATH] = {};
        if (SUCCEEDED(file->Load(wide.c_str(), STGM_READ)) &&
            SUCCEEDED(link->GetPath(path, MAX_PATH, nullptr, 0)))
            target = path;
        file->Release();
    }
    link->Release();
    return target;
}

class InstalledPackage : public ::testing::Test {
protected:
    void SetUp() override {
        ::CoInitialize(nullptr);
        m_installDir = Folder(CSIDL_PROGRAM_FILES) + "\\Vantor\\Tovani";
        // Per machine, the shortcuts belong in the common Start menu; Wine's installer puts
        // them in the installing user's, which is where this user sees them too.
        m_menuDirs = {Folder(CSIDL_COMMON_PROGRAMS) + "\\Tovani",
                      Folder(CSIDL_PROGRAMS) + "\\Tovani"};
    }
    void TearDown() override {
        if (m_kado && !m_kado->Exited()) m_kado->Kill();
        m_kado.reset();
        ::CoUninitialize();
    }

    // msiexec with its verbose log, which is shown when it does not end with status.
    void Msiexec(std::vector<std::string> args, DWORD status = ERROR_SUCCESS) {
        args.insert(args.end(), {"/qn", "/l*v", MsiexecLogPath()});
        ProcessOptions o;
        o.timeoutMs = 180000;
        ProcessResult r = RunProgram("C:\\windows\\system32\\msiexec.exe", args, o);
        ASSERT_FALSE(r.timedOut) << "msiexec " << args[0] << " " << args[1]
                                 << " did not finish in 180 s\n" << Situation(true);
        ASSERT_EQ(r.exitCode, status) << "msiexec " << args[0] << " " << args[1] << "\n"
                                      << ReadFileText(MsiexecLogPath());
    }

    std::string MsiexecLogPath() const { return m_dir.File("msiexec.log"); }

    // What a wait that ran out was up against: the prefix's windows, the test's Kado and
    // its last traces, a picture of the screen, and with msiLog the last msiexec's log
    // (that of an upgrade or uninstall whose ending or restart of Kado did not come).
    std::string Situation(bool msiLog = false) const {
        std::string s = "Top-level windows:\n" + TopLevelWindows();
        if (m_kado) {
            s += "The test's Kado (pid " + std::to_string(m_kado->ProcessId()) + ") ";
            s += m_kado->Exited() ? "ended with status " + std::to_string(m_kado->ExitCode())
                                  : std::string("still runs");
            const std::vector<std::string> traces = m_kado->Traces();
            const size_t shown = std::min<size_t>(traces.size(), 20);
            s += "; its last " + std::to_string(shown) + " traces:\n";
            for (size_t i = traces.size() - shown; i < traces.size(); ++i) s += "  " + traces[i] + "\n";
        }
        s += "Screen: " + SaveScreenshot(CaptureScreen(), "installed_failure") + "\n";
        if (msiLog) s += "The last msiexec's log:\n" + ReadFileText(MsiexecLogPath());
        return s;
    }

    void ExpectInstalled(const char* version, bool simulator) {
        SCOPED_TRACE(std::string("installed version ") + version);
        for (const char* f : kProductFiles)
            EXPECT_TRUE(Exists(m_installDir + "\\" + f)) << f << " is not in " << m_installDir;
        for (const char* f : kSimulatorFiles)
            EXPECT_EQ(Exists(m_installDir + "\\" + f), simulator)
                << f << (simulator ? " is missing" : " is installed without being asked for");
        EXPECT_EQ(m_installDir.rfind(kProgramFiles, 0), 0u) << m_installDir;
        EXPECT_EQ(MachineValue(kVersionKey, "Version"), version);
        EXPECT_EQ(VersionIn64BitView(), version);
        EXPECT_EQ(MachineValue(kRunKey, "Kado"), "\"" + m_installDir + "\\Kado.exe\"");
        std::string menu = MenuDir();
        EXPECT_EQ(ShortcutTarget(menu + "\\Kado.lnk"), m_installDir + "\\Kado.exe");
        EXPECT_EQ(ShortcutTarget(menu + "\\Tovani Help.lnk"), m_installDir + "\\tvHelp.mht");
        EXPECT_EQ(InstalledEntries(), std::vector<std::string>{version});
    }

    void ExpectNothingLeft() {
        for (const char* f : kProductFiles) EXPECT_FALSE(Exists(m_installDir + "\\" + f)) << f;
        for (const char* f : kSimulatorFiles) EXPECT_FALSE(Exists(m_installDir + "\\" + f)) << f;
        EXPECT_FALSE(Exists(m_installDir)) << "the program folder is left";
        EXPECT_FALSE(Exists(Folder(CSIDL_PROGRAM_FILES) + "\\Vantor")) << "the vendor folder is left";
        for (const std::string& menu : m_menuDirs)
            EXPECT_FALSE(Exists(menu)) << "the Start menu folder " << menu << " is left";
        EXPECT_FALSE(MachineKeyExists(kVersionKey)) << "HKLM\\SOFTWARE\\KADO is left";
        EXPECT_EQ(MachineValue(kRunKey, "Kado"), "<absent>") << "the Run entry is left";
        EXPECT_TRUE(InstalledEntries().empty()) << "an entry is left in the installed programs";
    }

    // The Start menu folder that holds the shortcuts, or "<none>".
    std::string MenuDir() const {
        for (const std::string& menu : m_menuDirs)
            if (Exists(menu)) return menu;
        return "<none>";
    }

    ProcessOptions SimOptions() const {
        ProcessOptions o;
        o.env = {{"HWQX_SIM_STATE", m_dir.File("state.txt")}};
        return o;
    }

    // Starts the installed tray program and waits for its window.
    HWND StartInstalledKado() {
        m_kado = std::make_unique<TracedProcess>(m_installDir + "\\Kado.exe",
                                                 std::vector<std::string>{}, SimOptions());
        EXPECT_TRUE(m_kado->Started());
        HWND frame = WaitForFrame(m_kado->ProcessId(), 15000);
        EXPECT_NE(frame, nullptr) << "the installed Kado shows no window in 15 s\n" << Situation();
        return frame;
    }

    // What the running installed Kado must do.
    void CheckInstalledKado(HWND frame, const char* version) {
        ExpectAboutBoxShows(frame, std::string("Tovani Ver ") + version);
        ExpectHelpKeyAsksForTheInstalledDocument();
    }

    // F1 in the radio pop-up hands the installed help document to the shell.
    void ExpectHelpKeyAsksForTheInstalledDocument() {
        MoveMouseTo(980, 40);  // not where the pop-up opens
        HWND popup = nullptr;
        // Pressed again every second: a key typed before the hook is installed is lost.
        for (int attempt = 0; attempt < 6 && !popup; ++attempt) {
            TapScanKey(0x04, true);
            WaitUntil([&] { return (popup = FindPopup(m_kado->ProcessId())) != nullptr; }, 1000);
        }
        ASSERT_NE(popup, nullptr) << "the radio hotkey opened no pop-up in 6 s\n" << Situation();
        TapVirtualKey(VK_F1);
        const std::string asked = "OpenHelpFile: " + m_installDir + "\\tvHelp.mht";
        EXPECT_TRUE(WaitUntil([&] { return m_kado->HasTraceStartingWith(asked); }))
            << "F1 did not ask for " << m_installDir << "\\tvHelp.mht in 5 s\n" << Situation();
        TapVirtualKey(VK_ESCAPE);
        WaitUntil([&] { return FindPopup(m_kado->ProcessId()) == nullptr; });
        EXPECT_EQ(FindPopup(m_kado->ProcessId()), nullptr) << "the pop-up did not close in 5 s\n"
                                                           << Situation();
    }

    void ExpectAboutBoxShows(HWND frame, const std::string& line) {
        // The installed Kado is the only program of this prefix with windows.
        HWND box = nullptr;
        // Asked again every second: a command posted before the message loop runs is lost.
        for (int attempt = 0; attempt < 6 && !box; ++attempt) {
            ::PostMessageA(frame, WM_COMMAND, 57664, 0);  // "&About Tovani"
            WaitUntil([&] { return (box = ::FindWindowA(nullptr, "About Tovani")) != nullptr; }, 1000);
        }
        ASSERT_NE(box, nullptr) << "the about box did not open in 6 s\n" << Situation();
        // Found as soon as its window exists: its version line comes with its set-up.
        char text[128] = {};
        WaitUntil([&] {
            ::GetDlgItemTextA(box, 1007, text, sizeof text);
            return line == text;
        });
        EXPECT_EQ(std::string(text), line);
        SaveScreenshot(CaptureScreen(), "installed_about");
        ::PostMessageA(box, WM_COMMAND, IDCANCEL, 0);  // Esc
        WaitUntil([&] { return !::IsWindow(box); });
        EXPECT_FALSE(::IsWindow(box)) << "the about box did not close in 5 s\n" << Situation();
    }

    TempDir m_dir;
    std::string m_installDir;
    std::vector<std::string> m_menuDirs;
    std::unique_ptr<TracedProcess> m_kado;
};

}  // namespace

TEST_F(InstalledPackage, InstallsWithTheSimulatorRunsUpgradesAndUninstallsWhileKadoRuns) {
    const std::string package = WindowsPath(KADO_MSI);
    const std::string newer = WindowsPath(KADO_MSI_NEWER);
    ASSERT_NO_FATAL_FAILURE(Msiexec({"/i", package, "SIMULATOR=1"}));
    ExpectInstalled(KADO_VERSION, true);
    EXPECT_EQ(FindFrame(), nullptr) << "a first install started Kado";

    ProcessResult get = RunProgram(m_installDir + "\\KadoCmd.exe", {"/get"}, SimOptions());
    EXPECT_EQ(get.exitCode, 0u);
    EXPECT_EQ(SplitLines(get.out),
              (std::vector<std::string>{"Wireless feature is On.", "Bluetooth feature is On."}));

    HWND frame = StartInstalledKado();
    ASSERT_NE(frame, nullptr);
    CheckInstalledKado(frame, KADO_VERSION);

    // The upgrade replaces the program file of the running Kado: it is ended first, and
    // the new one started again when the upgrade is done.
    ASSERT_NO_FATAL_FAILURE(Msiexec({"/i", newer, "SIMULATOR=1"}));
    EXPECT_TRUE(m_kado->WaitForExit(2000)) << "Kado still runs 2 s after the upgrade\n"
                                           << Situation(true);
    ExpectInstalled(KADO_NEWER_VERSION, true);
    HWND restarted = nullptr;
    WaitUntil([&] { return (restarted = FindFrame()) != nullptr; }, 15000);
    ASSERT_NE(restarted, nullptr) << "the upgrade did not start Kado again in 15 s\n"
                                  << Situation(true);
    EXPECT_EQ(ProgramOf(restarted), m_installDir + "\\Kado.exe");
    // Wine gives every process the administrator's full token, as an elevated prompt gives
    // msiexec: the new Kado must then come from the desktop's shell, never from the
    // installer's own process.
    EXPECT_TRUE(TokenIsElevated()) << "msiexec no longer runs elevated here: the start from "
                                      "the desktop's shell goes untested";
    EXPECT_EQ(ParentNameOf(restarted), "explorer.exe") << "Kado was not started by the desktop's shell";
    ExpectAboutBoxShows(restarted, std::string("Tovani Ver ") + KADO_NEWER_VERSION);
    // Ended as a user would, to start it again under the test's watch.
    RunProgram(m_installDir + "\\Kado.exe", {"Close"}, SimOptions());
    EXPECT_TRUE(WaitUntil([] { return FindFrame() == nullptr; }, 15000))
        << "the restarted Kado did not end in 15 s on \"Kado Close\"\n" << Situation();

    frame = StartInstalledKado();
    ASSERT_NE(frame, nullptr);
    CheckInstalledKado(frame, KADO_NEWER_VERSION);
    ASSERT_NO_FATAL_FAILURE(Msiexec({"/x", newer}));
    ASSERT_TRUE(m_kado->WaitForExit(2000)) << "Kado still runs 2 s after the uninstall\n"
                                           << Situation(true);
    EXPECT_EQ(m_kado->ExitCode(), 0u) << "Kado did not end by its own close";
    ExpectNothingLeft();
    EXPECT_FALSE(WaitUntil([] { return FindFrame() != nullptr; }, 3000))
        << "the uninstall started Kado again\n" << Situation(true);
}

TEST_F(InstalledPackage, LeavesTheSimulatorOutUnlessAskedForAndAddsItLater) {
    const std::string package = WindowsPath(KADO_MSI);
    ASSERT_NO_FATAL_FAILURE(Msiexec({"/i", package}));
    ExpectInstalled(KADO_VERSION, false);
    // On an installed product, as the help says: the feature by name.
    ASSERT_NO_FATAL_FAILURE(Msiexec({"/i", package, "ADDLOCAL=Simulator"}));
    ExpectInstalled(KADO_VERSION, true);
    ASSERT_NO_FATAL_FAILURE(Msiexec({"/x", package}));
    ExpectNothingLeft();
}

// Kado looks for its help under Program Files, and Windows starts a uiAccess program only
// from a protected folder: a folder given on the command line is not taken.
TEST_F(InstalledPackage, StaysInProgramFilesWhateverFolderTheCommandLineNames) {
    const std::string package = WindowsPath(KADO_MSI);
    const std::string elsewhere = m_dir.File("Elsewhere");
    ASSERT_NO_FATAL_FAILURE(Msiexec({"/i", package, "INSTALLDIR=" + elsewhere}));
    ExpectInstalled(KADO_VERSION, false);
    EXPECT_FALSE(Exists(elsewhere)) << "files went to " << elsewhere;
    ASSERT_NO_FATAL_FAILURE(Msiexec({"/x", package}));
    ExpectNothingLeft();
}

// Every build has a new product code: the rebuild must replace the installed product of
// its own version, not install beside it (two entries, and removing one would leave the
// files the other still counts).
TEST_F(InstalledPackage, ARebuildOfTheSameVersionReplacesIt) {
    ASSERT_NO_FATAL_FAILURE(Msiexec({"/i", WindowsPath(KADO_MSI)}));
    const std::string rebuilt = WindowsPath(KADO_MSI_REBUILT);
    ASSERT_NO_FATAL_FAILURE(Msiexec({"/i", rebuilt}));
    ExpectInstalled(KADO_VERSION, false);
    ASSERT_NO_FATAL_FAILURE(Msiexec({"/x", rebuilt}));
    ExpectNothingLeft();
}

#ifdef _WIN64
// The x64 package is a test build (the vendor's HWQX.dll is 32-bit): installed beside the
// product it would start a second Kado at every logon. It is refused where the product is
// installed (Wine's installer logs no launch condition's message; check_package.sh reads
// it), and the product removes it as it installs. The product here is the x86 package of
// the same source and this build's programs: its tables are what count.
TEST_F(InstalledPackage, TheTestBuildNeverSitsBesideTheProduct) {
    const std::string testBuild = WindowsPath(KADO_MSI);
    const std::string product = WindowsPath(KADO_MSI_OTHER);
    ASSERT_NO_FATAL_FAILURE(Msiexec({"/i", product}));
    ASSERT_NO_FATAL_FAILURE(Msiexec({"/i", testBuild}, ERROR_INSTALL_FAILURE));
    EXPECT_TRUE(InstalledEntries().empty()) << "the test build was installed beside the product";
    EXPECT_FALSE(Exists(m_installDir + "\\Kado.exe"));
    EXPECT_EQ(InstalledEntries("Tovani", KEY_WOW64_32KEY), std::vector<std::string>{KADO_VERSION});

    ASSERT_NO_FATAL_FAILURE(Msiexec({"/x", product}));
    ASSERT_NO_FATAL_FAILURE(Msiexec({"/i", testBuild}));
    ExpectInstalled(KADO_VERSION, false);
    ASSERT_NO_FATAL_FAILURE(Msiexec({"/i", product}));
    EXPECT_EQ(InstalledEntries("Tovani", KEY_WOW64_32KEY), std::vector<std::string>{KADO_VERSION});
    EXPECT_TRUE(InstalledEntries().empty()) << "the product left the test build installed";
    EXPECT_FALSE(Exists(m_installDir + "\\Kado.exe")) << "the test build's files are left";
    ASSERT_NO_FATAL_FAILURE(Msiexec({"/x", product}));
    ExpectNothingLeft();
}
#endif

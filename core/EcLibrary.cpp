#include "core/EcLibrary.h"

#include "framework/AfxMessageBox.h"
#include "framework/Trace.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

HWQX_EVALUATE_FN g_pfnEvaluate = nullptr;

// The module this process loaded itself; only that one is freed again.
static HMODULE s_hLoadedHere = nullptr;

// How the library's own dependencies are searched for. Where the system knows the
// restricted flags (Windows 8 on, and Windows 7 with its loader update, which also added
// AddDllDirectory) only the library's folder and the system folder; elsewhere the library's
// folder first, though the current folder and PATH are still searched after it.
static DWORD DependencySearchFlags() {
    HMODULE kernel = ::GetModuleHandleA("kernel32.dll");
    if (kernel && ::GetProcAddress(kernel, "AddDllDirectory"))
        return LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32;
    return LOAD_WITH_ALTERED_SEARCH_PATH;
}

// Loads the library from folder (no trailing separator); null when it is not there.
static HMODULE LoadFrom(const char* folder) {
    char path[MAX_PATH];
    int n = snprintf(path, sizeof path, "%s\\%s", folder, HWQX_LIBRARY_FILE);
    if (n <= 0 || n >= static_cast<int>(sizeof path)) return nullptr;
    HMODULE module = ::LoadLibraryExA(path, nullptr, DependencySearchFlags());
    if (!module) TraceLastError("EC library: cannot load %s", path);
    return module;
}

// The program's folder, the system folder, then the Windows folder, each by full path: never
// the current folder or PATH, where anyone can plant a copy. The Windows folder is the shared
// one (GetSystemWindowsDirectory: GetWindowsDirectory may name a per-user folder under
// Terminal Services), writable only by administrators, and where driver packages put their
// libraries. AddDllDirectory would not do: folders it adds are searched before the system
// folder.
static HMODULE LoadFromTrustedFolders() {
    char folder[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(nullptr, folder, sizeof folder);
    if (n > 0 && n < sizeof folder) {
        char* slash = strrchr(folder, '\\');
        if (slash) {
            *slash = '\0';
            if (HMODULE m = LoadFrom(folder)) return m;
        }
    }
    UINT s = ::GetSystemDirectoryA(folder, sizeof folder);
    if (s > 0 && s < sizeof folder) {
        if (HMODULE m = LoadFrom(folder)) return m;
    }
    s = ::GetSystemWindowsDirectoryA(folder, sizeof folder);
    if (s > 0 && s < sizeof folder) return LoadFrom(folder);
    return nullptr;
}

// Whether a message box can be seen by anyone: a scheduled task, a service or a remote shell
// runs in a window station without display surfaces, where a box would wait for ever.
static bool WindowStationVisible() {
    USEROBJECTFLAGS flags = {};
    HWINSTA station = ::GetProcessWindowStation();
    if (!station || !::GetUserObjectInformationA(station, UOI_FLAGS, &flags, sizeof flags, nullptr)) {
        TraceLastError("EC library: cannot tell whether the window station is visible");
        return false;
    }
    return (flags.dwFlags & WSF_VISIBLE) != 0;
}

// The line goes to standard error as well, for scripts and for sessions nobody watches.
[[noreturn]] static void FailBinding() {
    fputs("HWQX.dll ERROR!\n", stderr);
    fflush(stderr);
    if (WindowStationVisible()) AfxMessageBox("HWQX.dll ERROR!", MB_OK);
    exit(EXIT_EC_LIBRARY);
}

BOOL BindEcLibrary(HMODULE* module) {
    *module = ::GetModuleHandleA(HWQX_MODULE_NAME);
    BOOL fresh = FALSE;
    if (!*module) {
        *module = LoadFromTrustedFolders();
        if (!*module) FailBinding();
        s_hLoadedHere = *module;
        fresh = TRUE;
    }
    g_pfnEvaluate = reinterpret_cast<HWQX_EVALUATE_FN>(::GetProcAddress(*module, HWQX_EXPORT_NAME));
    if (!g_pfnEvaluate) {
        TraceLastError("EC library: no export %s in %s", HWQX_EXPORT_NAME, HWQX_LIBRARY_FILE);
        FailBinding();
    }
    return fresh;
}

void FreeEcLibrary(HMODULE module) {
    g_pfnEvaluate = nullptr;
    if (module && module == s_hLoadedHere) {
        ::FreeLibrary(module);
        s_hLoadedHere = nullptr;
    }
}

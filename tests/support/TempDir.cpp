#include "tests/support/TempDir.h"

#include <windows.h>

std::string NewTempFile(const char* prefix) {
    char dir[MAX_PATH], name[MAX_PATH];
    ::GetTempPathA(sizeof dir, dir);
    ::GetTempFileNameA(dir, prefix, 0, name);
    return name;
}

TempDir::TempDir() {
    std::string base = NewTempFile("kdt");
    ::DeleteFileA(base.c_str());
    ::CreateDirectoryA(base.c_str(), nullptr);
    m_path = base;
}

TempDir::~TempDir() {
    WIN32_FIND_DATAA fd;
    HANDLE h = ::FindFirstFileA((m_path + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string name = fd.cFileName;
            if (name != "." && name != "..") ::DeleteFileA(File(name).c_str());
        } while (::FindNextFileA(h, &fd));
        ::FindClose(h);
    }
    ::RemoveDirectoryA(m_path.c_str());
}

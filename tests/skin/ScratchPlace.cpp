#include "tests/skin/ScratchPlace.h"

#include <windows.h>

#include <cstdlib>

const char kUnwritableFolder[] = "Z:\\proc";

std::wstring Widen(const std::string& text) {
    if (text.empty()) return std::wstring();
    const int n = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], n);
    return wide;
}

ScratchPlace::ScratchPlace(const std::wstring& tmp, const std::wstring& cwd) {
    if (const wchar_t* p = _wgetenv(L"TMP")) m_oldTmp = p, m_bHadTmp = true;
    _wputenv_s(L"TMP", tmp.c_str());
    wchar_t dir[MAX_PATH];
    ::GetCurrentDirectoryW(MAX_PATH, dir);
    m_oldCwd = dir;
    if (!cwd.empty()) ::SetCurrentDirectoryW(cwd.c_str());
}

ScratchPlace::ScratchPlace(const std::string& tmp, const std::string& cwd) : ScratchPlace(Widen(tmp), Widen(cwd)) {}

ScratchPlace::~ScratchPlace() {
    _wputenv_s(L"TMP", m_bHadTmp ? m_oldTmp.c_str() : L"");
    ::SetCurrentDirectoryW(m_oldCwd.c_str());
}

LongFolder::LongFolder() {
    std::string path = m_base.Path();
    while (path.size() <= MAX_PATH - 14) {
        path += "\\" + std::string(60, 'l');
        ::CreateDirectoryW(Widen(path).c_str(), nullptr);
        m_folders.push_back(path);
    }
}

LongFolder::~LongFolder() {
    for (auto it = m_folders.rbegin(); it != m_folders.rend(); ++it) ::RemoveDirectoryW(Widen(*it).c_str());
}

#pragma once
// Where scratch files go, set up for a test: TMP and the current folder, and places where
// no scratch file can be made.
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

// A folder where nothing can be created: Wine's view of /proc, which refuses new files
// even to root (and the tests run as root, past every folder's permissions).
extern const char kUnwritableFolder[];

// Sets TMP (an empty one removes it) and, when cwd is given, the current folder; both are
// restored at destruction. Wide, so that TMP may hold any character.
class ScratchPlace {
public:
    explicit ScratchPlace(const std::wstring& tmp, const std::wstring& cwd = L"");
    explicit ScratchPlace(const std::string& tmp, const std::string& cwd = "");
    ~ScratchPlace();
    ScratchPlace(const ScratchPlace&) = delete;
    ScratchPlace& operator=(const ScratchPlace&) = delete;

private:
    std::wstring m_oldTmp, m_oldCwd;
    bool m_bHadTmp = false;
};

// An existing folder whose path is longer than the temporary-name service takes
// (MAX_PATH - 14), made of nested folders in a fresh temp folder; removed at destruction.
class LongFolder {
public:
    LongFolder();
    ~LongFolder();
    LongFolder(const LongFolder&) = delete;
    LongFolder& operator=(const LongFolder&) = delete;
    const std::string& Path() const { return m_folders.back(); }

private:
    TempDir m_base;
    std::vector<std::string> m_folders;
};

// ANSI text as UTF-16.
std::wstring Widen(const std::string& text);

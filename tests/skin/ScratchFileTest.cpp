// Scratch files: where they are made, what they hold, and that they are gone once closed.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "skin/ScratchFile.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace {

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string FolderOf(const std::string& path) {
    char full[MAX_PATH];
    char* pszFile = nullptr;
    if (!GetFullPathNameA(path.c_str(), MAX_PATH, full, &pszFile) || !pszFile) return "";
    *pszFile = '\0';
    std::string folder(full);
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    return folder;
}

std::string LongFolder(const std::string& path) {
    char out[MAX_PATH];
    const DWORD n = GetLongPathNameA(path.c_str(), out, MAX_PATH);
    std::string s = (n && n < MAX_PATH) ? std::string(out) : path;
    while (!s.empty() && (s.back() == '\\' || s.back() == '/')) s.pop_back();
    return s;
}

std::string ReadAll(FILE* f) {
    std::string text;
    char buf[256];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    return text;
}

// Sets TMP for the runtime's temporary names (and restores it) and, optionally, the
// current directory.
class ScratchPlace {
public:
    ScratchPlace(const std::string& tmp, const std::string& cwd = "") {
        if (const char* p = std::getenv("TMP")) m_oldTmp = p, m_bHadTmp = true;
        _putenv_s("TMP", tmp.c_str());
        char dir[MAX_PATH];
        GetCurrentDirectoryA(MAX_PATH, dir);
        m_oldCwd = dir;
        if (!cwd.empty()) SetCurrentDirectoryA(cwd.c_str());
    }
    ~ScratchPlace() {
        _putenv_s("TMP", m_bHadTmp ? m_oldTmp.c_str() : "");
        SetCurrentDirectoryA(m_oldCwd.c_str());
    }

private:
    std::string m_oldTmp, m_oldCwd;
    bool m_bHadTmp = false;
};

TEST(ScratchFile, LandsInTmpHoldsTheBytesAndIsGoneAfterClose) {
    TempDir tmp;
    ScratchPlace place(tmp.Path());
    // CR LF, Ctrl-Z and NUL come back as written: no newline or end-of-file translation.
    const std::string bytes("1001\timage/a.bmp\r\n\x1A\0tail", 25);
    ScratchFile f;
    ASSERT_TRUE(f.Create(bytes.data(), bytes.size()));
    ASSERT_NE(f.GetFile(), nullptr);
    const std::string path = f.GetPath();
    EXPECT_TRUE(Exists(path)) << path;
    EXPECT_EQ(LongFolder(FolderOf(path)), LongFolder(tmp.Path()));
    EXPECT_EQ(std::ftell(f.GetFile()), 0L) << "rewound after the write";
    EXPECT_EQ(ReadAll(f.GetFile()), bytes);

    f.Close();
    EXPECT_EQ(f.GetFile(), nullptr);
    EXPECT_FALSE(Exists(path)) << "deleted on close";
}

TEST(ScratchFile, WithoutTmpLandsInTheCurrentDirectory) {
    TempDir cwd;
    ScratchPlace place("", cwd.Path());  // "" removes TMP
    ScratchFile f;
    ASSERT_TRUE(f.Create("x", 1));
    EXPECT_EQ(LongFolder(FolderOf(f.GetPath())), LongFolder(cwd.Path())) << f.GetPath();
}

// A TMP that names no folder, or a file, counts as none: the current directory serves, and
// the file is gone once closed.
TEST(ScratchFile, TmpNamingNoFolderLandsInTheCurrentDirectory) {
    TempDir cwd, elsewhere;
    ASSERT_TRUE(WriteFileText(elsewhere.File("plain"), "p"));
    for (const std::string& tmp : {cwd.File("no-such-folder"), elsewhere.File("plain")}) {
        ScratchPlace place(tmp, cwd.Path());
        ScratchFile f;
        ASSERT_TRUE(f.Create("x", 1)) << tmp;
        EXPECT_EQ(LongFolder(FolderOf(f.GetPath())), LongFolder(cwd.Path())) << f.GetPath();
        EXPECT_EQ(ReadAll(f.GetFile()), "x");
        f.Close();
    }
    WIN32_FIND_DATAA found;
    HANDLE hFind = FindFirstFileA(cwd.File("*").c_str(), &found);
    int nEntries = 0;
    if (hFind != INVALID_HANDLE_VALUE) {
        do {
            if (std::strcmp(found.cFileName, ".") != 0 && std::strcmp(found.cFileName, "..") != 0) ++nEntries;
        } while (FindNextFileA(hFind, &found));
        FindClose(hFind);
    }
    EXPECT_EQ(nEntries, 0) << "no file left in the current directory";
}

TEST(ScratchFile, DestructorDeletesAndTwoFilesNeverShareAName) {
    TempDir tmp;
    ScratchPlace place(tmp.Path());
    std::string first, second;
    {
        ScratchFile a, b;
        ASSERT_TRUE(a.Create("a", 1));
        ASSERT_TRUE(b.Create("b", 1));
        first = a.GetPath();
        second = b.GetPath();
        EXPECT_NE(first, second);
        EXPECT_EQ(ReadAll(a.GetFile()), "a");
        EXPECT_EQ(ReadAll(b.GetFile()), "b");
    }
    EXPECT_FALSE(Exists(first));
    EXPECT_FALSE(Exists(second));

    // Making a second file with the same object first closes (and so deletes) the first.
    ScratchFile c;
    ASSERT_TRUE(c.Create("1", 1));
    const std::string old = c.GetPath();
    ASSERT_TRUE(c.Create("2", 1));
    EXPECT_FALSE(Exists(old));
    EXPECT_EQ(ReadAll(c.GetFile()), "2");
}

TEST(ScratchFile, EmptyContentReadsAsEmpty) {
    TempDir tmp;
    ScratchPlace place(tmp.Path());
    ScratchFile f;
    ASSERT_TRUE(f.Create(nullptr, 0));
    EXPECT_EQ(std::fgetc(f.GetFile()), EOF);
    // A member whose block could not be locked has a size but no bytes.
    ASSERT_TRUE(f.Create(nullptr, 74));
    EXPECT_EQ(std::fgetc(f.GetFile()), EOF);
}

}  // namespace

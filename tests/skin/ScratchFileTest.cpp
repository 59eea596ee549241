// Scratch files: where they are made, what they hold, and that they are gone once closed.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "skin/ScratchFile.h"
#include "tests/skin/ScratchPlace.h"
#include "tests/skin/SkinTestSupport.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace {

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::wstring FolderOf(const std::wstring& path) {
    wchar_t full[MAX_PATH];
    wchar_t* pszFile = nullptr;
    if (!GetFullPathNameW(path.c_str(), MAX_PATH, full, &pszFile) || !pszFile) return L"";
    *pszFile = L'\0';
    std::wstring folder(full);
    while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
    return folder;
}

// The folder's long name, without a trailing separator.
std::wstring LongName(const std::wstring& path) {
    wchar_t out[MAX_PATH];
    const DWORD n = GetLongPathNameW(path.c_str(), out, MAX_PATH);
    std::wstring s = (n && n < MAX_PATH) ? std::wstring(out) : path;
    while (!s.empty() && (s.back() == L'\\' || s.back() == L'/')) s.pop_back();
    return s;
}
std::wstring LongName(const std::string& path) { return LongName(Widen(path)); }

std::string Narrow(const std::wstring& text) {
    std::string s;
    for (wchar_t c : text) s += c < 0x80 ? static_cast<char>(c) : '?';
    return s;
}

std::string ReadAll(FILE* f) {
    std::string text;
    char buf[256];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    return text;
}

TEST(ScratchFile, LandsInTmpHoldsTheBytesAndIsGoneAfterClose) {
    TempDir tmp;
    ScratchPlace place(tmp.Path());
    // CR LF, Ctrl-Z and NUL come back as written: no newline or end-of-file translation.
    const std::string bytes("1001\timage/a.bmp\r\n\x1A\0tail", 25);
    ScratchFile f;
    ASSERT_TRUE(f.Create(bytes.data(), bytes.size()));
    ASSERT_NE(f.GetFile(), nullptr);
    const std::wstring path = f.GetPath();
    EXPECT_TRUE(Exists(path)) << Narrow(path);
    EXPECT_EQ(LongName(FolderOf(path)), LongName(tmp.Path()));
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
    EXPECT_EQ(LongName(FolderOf(f.GetPath())), LongName(cwd.Path())) << Narrow(f.GetPath());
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
        EXPECT_EQ(LongName(FolderOf(f.GetPath())), LongName(cwd.Path())) << Narrow(f.GetPath());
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
    std::wstring first, second;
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
    const std::wstring old = c.GetPath();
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

// A user whose profile path the ANSI code page cannot spell (a Cyrillic name on a Western
// system): the file still lands in TMP, not in the current folder.
TEST(ScratchFile, LandsInATmpWhoseNameTheAnsiCodePageCannotSpell) {
    TempDir base, cwd;
    const std::wstring folder = Widen(base.Path()) + L"\\\u041F\u043E\u043B\u044C\u0437\u043E\u0432\u0430\u0442\u0435\u043B\u044C";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    {
        ScratchPlace place(folder, Widen(cwd.Path()));
        ScratchFile f;
        ASSERT_TRUE(f.Create("x", 1));
        EXPECT_EQ(LongName(FolderOf(f.GetPath())), LongName(folder)) << Narrow(f.GetPath());
        EXPECT_EQ(ReadAll(f.GetFile()), "x");
    }
    EXPECT_EQ(CountFiles(cwd.Path()), 0);
    EXPECT_TRUE(RemoveDirectoryW(folder.c_str())) << "a file was left in TMP";
}

// Where no file can be made, Create says so and leaves nothing behind: a TMP longer than
// the temporary-name service takes (no other folder is tried then), or a folder where
// nothing can be created.
TEST(ScratchFile, FailsWhereNoFileCanBeMade) {
    LongFolder longTmp;
    TempDir cwd;
    const struct {
        std::string tmp, cwd;
        const char* what;
    } cases[] = {
        {longTmp.Path(), cwd.Path(), "TMP too long"},
        {longTmp.Path(), kUnwritableFolder, "TMP too long, the current folder unwritable"},
        {kUnwritableFolder, kUnwritableFolder, "TMP and the current folder unwritable"},
        {"", kUnwritableFolder, "no TMP, the current folder unwritable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchPlace place(c.tmp, c.cwd);
        ScratchFile f;
        EXPECT_FALSE(f.Create("x", 1));
        EXPECT_EQ(f.GetFile(), nullptr);
        EXPECT_TRUE(f.GetPath().empty());
    }
    EXPECT_EQ(CountFiles(cwd.Path()), 0);
}

}  // namespace

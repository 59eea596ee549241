#pragma once
// Narrow (ANSI code page) string with value semantics.
// Guarantees: always NUL-terminated; copies are independent; a NUL character never
// enters the stored text (constructing from '\0' gives an empty string).
#include <windows.h>
#include <cstdarg>
#include <string>

class CString {
public:
    CString() = default;
    CString(const char* text);              // null reads as empty
    CString(const char* text, int length);  // at most length bytes, stops at a NUL
    explicit CString(char ch);

    operator const char*() const { return m_str.c_str(); }
    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    char GetAt(int index) const { return m_str.at(static_cast<size_t>(index)); }

    CString& operator=(const char* text);
    CString& operator+=(const char* text);
    CString& operator+=(char ch);
    friend CString operator+(const CString& a, const char* b);
    bool operator==(const char* text) const;
    bool operator!=(const char* text) const { return !(*this == text); }

    // Byte offset of the first occurrence at or after start, or -1.
    int Find(const char* sub, int start = 0) const;
    // The text from first to the end; empty when first is past the end.
    CString Mid(int first) const;
    CString Mid(int first, int count) const;

    // Lower-cases in place with the multibyte-aware runtime routine, so lead and
    // trail bytes of double-byte characters are left alone.
    CString& MakeLower();

    void Format(const char* format, ...);
    void FormatV(const char* format, va_list args);

    // Loads string resource id of the application's module; FALSE (and empty) when missing.
    BOOL LoadString(UINT id);

    // Writable buffer of at least minLength characters plus a NUL; ReleaseBuffer(-1)
    // takes the length up to the first NUL.
    char* GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1);

private:
    std::string m_str;
};

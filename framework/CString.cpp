/*
 * Keeps the text in a std::string; the constructors and operators read a null pointer as empty
 * text. Formatting and resource loading fill a separate buffer and then assign it. GetBuffer
 * instead hands out the string's own storage, so ReleaseBuffer must follow to set the real length.
 */
#include "framework/CString.h"
#include "framework/CWinApp.h"

#include <mbstring.h>
#include <cstdio>
#include <cstring>
#include <vector>

CString::CString(const char* text) : m_str(text ? text : "") {}

CString::CString(const char* text, int length) {
    // The scan stops at a NUL or after length bytes: "ab\0cd" with length 5 stores "ab".
    if (text && length > 0) m_str.assign(text, strnlen(text, static_cast<size_t>(length)));
}

CString::CString(char ch) {
    if (ch != '\0') m_str.assign(1, ch);
}

CString& CString::operator=(const char* text) {
    m_str = text ? text : "";
    return *this;
}

CString& CString::operator+=(const char* text) {
    if (text) m_str += text;
    return *this;
}

CString& CString::operator+=(char ch) {
    if (ch != '\0') m_str += ch;
    return *this;
}

CString operator+(const CString& a, const char* b) {
    CString r(a);
    r += b;
    return r;
}

bool CString::operator==(const char* text) const { return m_str == (text ? text : ""); }

int CString::Find(const char* sub, int start) const {
    // A start equal to the length is allowed: an empty sub is found there, other text gives -1.
    if (!sub || start < 0 || start > GetLength()) return -1;
    size_t pos = m_str.find(sub, static_cast<size_t>(start));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
    if (first < 0) first = 0;
    // Also keeps substr from throwing, which it does for a position past the end.
    if (first >= GetLength() || count <= 0) return CString();
    CString r;
    r.m_str = m_str.substr(static_cast<size_t>(first), static_cast<size_t>(count));
    return r;
}

CString& CString::MakeLower() {
    if (!m_str.empty()) _mbslwr(reinterpret_cast<unsigned char*>(&m_str[0]));
    return *this;
}

void CString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(const char* format, va_list args) {
    va_list probe;
    // Measuring uses up its argument list, so it works on a copy and args is still fresh for the
    // second pass.
    va_copy(probe, args);
    int n = vsnprintf(nullptr, 0, format, probe);
    va_end(probe);
    if (n < 0) { m_str.clear(); return; }
    // The separate buffer lets an argument point into this string's own text.
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    vsnprintf(buf.data(), buf.size(), format, args);
    m_str.assign(buf.data(), static_cast<size_t>(n));
}

BOOL CString::LoadString(UINT id) {
    // A string table entry is at most 4095 characters long.
    char buf[4096];
    int n = ::LoadStringA(AfxGetResourceHandle(), id, buf, sizeof buf);
    m_str.assign(buf, n > 0 ? static_cast<size_t>(n) : 0);
    return n > 0;
}

char* CString::GetBuffer(int minLength) {
    if (minLength > GetLength()) m_str.resize(static_cast<size_t>(minLength));
    return &m_str[0];
}

void CString::ReleaseBuffer(int newLength) {
    if (newLength < 0) newLength = static_cast<int>(strlen(m_str.c_str()));
    m_str.resize(static_cast<size_t>(newLength));
}

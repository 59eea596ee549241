#pragma once
// The shipped skin archive as this test program carries it: resource "TAR" 149.
#include <windows.h>

#include <cstddef>

struct ArchiveBytes {
    const void* pData = nullptr;
    size_t nSize = 0;
};

// Looked up the way the program looks it up: the type name in lower case, which resource
// lookups match without regard to case.
inline ArchiveBytes ShippedArchive() {
    ArchiveBytes bytes;
    HRSRC hRes = FindResourceA(nullptr, MAKEINTRESOURCEA(149), "tar");
    if (!hRes) return bytes;
    HGLOBAL hData = LoadResource(nullptr, hRes);
    bytes.pData = hData ? LockResource(hData) : nullptr;
    bytes.nSize = bytes.pData ? SizeofResource(nullptr, hRes) : 0;
    return bytes;
}

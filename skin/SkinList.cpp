#include "skin/SkinList.h"

#include <climits>

namespace {

// isspace() of the "C" locale; bytes from 0x80 up are never space there.
bool IsSpace(uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

void SkinTextScanner::SkipSpace() {
    while (!AtEnd() && IsSpace(m_pData[m_nPos])) ++m_nPos;
}

bool SkinTextScanner::ScanInt(int& value) {
    SkipSpace();
    bool bNegative = false;
    if (!AtEnd() && (m_pData[m_nPos] == '+' || m_pData[m_nPos] == '-')) {
        bNegative = m_pData[m_nPos] == '-';
        ++m_nPos;  // a sign with no digit behind it stays consumed, as in fscanf
    }
    if (AtEnd() || m_pData[m_nPos] < '0' || m_pData[m_nPos] > '9') return false;
    // The magnitude saturates just past INT_MAX's reach; the sign then picks the limit.
    const int64_t nLimit = static_cast<int64_t>(INT_MAX) + 1;
    int64_t magnitude = 0;
    while (!AtEnd() && m_pData[m_nPos] >= '0' && m_pData[m_nPos] <= '9') {
        magnitude = magnitude * 10 + (m_pData[m_nPos] - '0');
        if (magnitude > nLimit) magnitude = nLimit;
        ++m_nPos;
    }
    if (bNegative) {
        value = static_cast<int>(-magnitude);  // -2^31 is INT_MIN itself
    } else {
        value = magnitude > INT_MAX ? INT_MAX : static_cast<int>(magnitude);
    }
    return true;
}

bool SkinTextScanner::ScanString(char (&out)[SKIN_NAME_MAX + 1]) {
    SkipSpace();
    size_t n = 0;
    while (!AtEnd() && n < SKIN_NAME_MAX && !IsSpace(m_pData[m_nPos])) {
        out[n++] = static_cast<char>(m_pData[m_nPos++]);
    }
    if (n == 0) return false;  // only at the end of the input: anything else is a byte of it
    out[n] = '\0';
    return true;
}

int SkinTextScanner::ScanImageLine(int& id, char (&name)[SKIN_NAME_MAX + 1]) {
    SkipSpace();
    if (AtEnd()) return SKIN_SCAN_END;
    if (!ScanInt(id)) return 0;
    if (!ScanString(name)) return 1;
    return SKIN_IMAGE_FIELDS;
}

int SkinTextScanner::ScanPositionLine(int (&fields)[SKIN_POSITION_FIELDS]) {
    SkipSpace();
    if (AtEnd()) return SKIN_SCAN_END;
    for (int i = 0; i < SKIN_POSITION_FIELDS; ++i) {
        if (!ScanInt(fields[i])) return i;
    }
    return SKIN_POSITION_FIELDS;
}

bool FindImageListEntry(const void* pData, size_t nSize, int id, std::string& member) {
    SkinTextScanner scanner(pData, nSize);
    return FindImageEntry(
        [&](int& lineId, char (&name)[SKIN_NAME_MAX + 1]) { return scanner.ScanImageLine(lineId, name); },
        id, member);
}

SkinPositionResult FindPositionListEntry(const void* pData, size_t nSize, int id,
                                         const std::function<bool(int)>& isControl,
                                         SkinPosition& position) {
    SkinTextScanner scanner(pData, nSize);
    return FindPositionEntry(
        [&](int (&fields)[SKIN_POSITION_FIELDS]) { return scanner.ScanPositionLine(fields); }, id,
        isControl, position);
}

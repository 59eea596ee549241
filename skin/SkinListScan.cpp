#include "skin/SkinListScan.h"

// The in-memory twin (SkinTextScanner) copies the conversions of MinGW's own ISO scanf,
// which the C++ runtime headers select; the CRT's older scanf wraps %d overflow instead of
// saturating.
#if defined(__MINGW32__) && !__USE_MINGW_ANSI_STDIO
#error "the skin list scanner expects MinGW's ISO scanf"
#endif

int ScanImageLine(FILE* pFile, int& id, char (&name)[SKIN_NAME_MAX + 1]) {
    const int n = std::fscanf(pFile, "%d\t%255s", &id, name);
    return n == EOF ? SKIN_SCAN_END : n;
}

int ScanPositionLine(FILE* pFile, int (&fields)[SKIN_POSITION_FIELDS]) {
    const int n = std::fscanf(pFile, "%d\t%d\t%d\t%d\t%d", &fields[0], &fields[1], &fields[2],
                              &fields[3], &fields[4]);
    return n == EOF ? SKIN_SCAN_END : n;
}

bool ScanImageList(FILE* pFile, int id, std::string& member) {
    if (!pFile) return false;
    return FindImageEntry(
        [pFile](int& lineId, char (&name)[SKIN_NAME_MAX + 1]) { return ScanImageLine(pFile, lineId, name); },
        id, member);
}

SkinPositionResult ScanPositionList(FILE* pFile, int id, const std::function<bool(int)>& isControl,
                                    SkinPosition& position) {
    if (!pFile) return SKINPOS_NOT_FOUND;
    return FindPositionEntry(
        [pFile](int (&fields)[SKIN_POSITION_FIELDS]) { return ScanPositionLine(pFile, fields); }, id,
        isControl, position);
}

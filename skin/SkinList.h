#pragma once
// The two skin list formats, read the way formatted input reads them.
//
// An image list holds lines "id<TAB>member" (format "%d\t%255s"); a position list holds
// lines "id<TAB>left<TAB>top<TAB>right<TAB>bottom" (format "%d\t%d\t%d\t%d\t%d"). Any run
// of whitespace separates fields and lines alike, so only the order of the tokens counts.
//
// The program scans the lists with fscanf over a scratch file (skin/SkinListScan.h); the
// scanner here reads the same bytes from memory and must give the same results, so that
// the rules can be tested and fuzzed without Windows. Both plug into the same loops below.
//
// Rules of the loops:
// - A line counts only when every field of it was read.
// - The scan ends at the end of the input, and at the first line that cannot be read in
//   full. Formatted input leaves the offending byte unread after a failed conversion, so a
//   loop that carried on would read the same byte forever; stopping there is the only
//   reading whose outcome does not hang on how many bytes the runtime consumed.
// - Image list: the first counted line with the id wins.
// - Position list: every counted line, up to and including the one with the id, must name
//   an existing control; the first one that does not ends the scan without a result.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

enum : int {
    SKIN_SCAN_END = -1,       // input ended before the first field, as EOF from fscanf
    SKIN_IMAGE_FIELDS = 2,    // fields of a full image-list line
    SKIN_POSITION_FIELDS = 5, // fields of a full position-list line
    SKIN_NAME_MAX = 255,      // longest member name read in one conversion
};

// A control's place from a position list; a negative right keeps the control's size.
struct SkinPosition {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

enum SkinPositionResult {
    SKINPOS_FOUND,            // a line for the id was found; position filled in
    SKINPOS_NOT_FOUND,        // the input ended without a line for the id
    SKINPOS_UNKNOWN_CONTROL,  // a counted line named an id that is not a control
};

// Reads bytes in memory as the C runtime's formatted input reads a file: whitespace as
// isspace() in the "C" locale, %d with an optional sign and decimal digits, saturating at
// the limits of int as MinGW's strtol-based conversion does, %255s as a run of up to 255
// bytes other than whitespace (a NUL byte included, as fscanf stores it).
class SkinTextScanner {
public:
    SkinTextScanner(const void* pData, size_t nSize)
        : m_pData(static_cast<const uint8_t*>(pData)), m_nSize(pData ? nSize : 0) {}

    // As fscanf(f, "%d\t%255s", &id, name): the number of fields read, or SKIN_SCAN_END.
    // name receives a NUL-terminated string of at most 255 bytes.
    int ScanImageLine(int& id, char (&name)[SKIN_NAME_MAX + 1]);
    // As fscanf(f, "%d\t%d\t%d\t%d\t%d", ...): the number of fields read, or SKIN_SCAN_END.
    int ScanPositionLine(int (&fields)[SKIN_POSITION_FIELDS]);

private:
    void SkipSpace();
    bool ScanInt(int& value);
    bool ScanString(char (&out)[SKIN_NAME_MAX + 1]);
    bool AtEnd() const { return m_nPos >= m_nSize; }

    const uint8_t* m_pData;
    size_t m_nSize;
    size_t m_nPos = 0;
};

// The loops, over any line reader with the fscanf-like signatures above.
template <class ReadImageLine>
bool FindImageEntry(ReadImageLine&& readLine, int id, std::string& member) {
    int lineId = 0;
    char name[SKIN_NAME_MAX + 1] = {};
    while (readLine(lineId, name) == SKIN_IMAGE_FIELDS) {
        if (lineId == id) {
            member = name;
            return true;
        }
    }
    return false;
}

template <class ReadPositionLine>
SkinPositionResult FindPositionEntry(ReadPositionLine&& readLine, int id,
                                     const std::function<bool(int)>& isControl,
                                     SkinPosition& position) {
    int fields[SKIN_POSITION_FIELDS] = {};
    while (readLine(fields) == SKIN_POSITION_FIELDS) {
        if (!isControl(fields[0])) return SKINPOS_UNKNOWN_CONTROL;
        if (fields[0] == id) {
            position = SkinPosition{fields[1], fields[2], fields[3], fields[4]};
            return SKINPOS_FOUND;
        }
    }
    return SKINPOS_NOT_FOUND;
}

// The image list in memory: true with the member name of the first line for id.
bool FindImageListEntry(const void* pData, size_t nSize, int id, std::string& member);

// The position list in memory; isControl tells whether the dialog has a control with an id.
SkinPositionResult FindPositionListEntry(const void* pData, size_t nSize, int id,
                                         const std::function<bool(int)>& isControl,
                                         SkinPosition& position);

// Reads arbitrary bytes as both skin list formats. The in-memory scanner must read the same
// lines as the C library's sscanf, and the list lookups must agree with a plain search over
// those lines. Inputs with a NUL byte (sscanf stops there) or a run of ten or more digits
// (overflow: glibc keeps 64 bits, the Windows runtime saturates at 32) are only run through
// the scanner, without the comparison.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "skin/SkinList.h"

namespace {

// Aborts directly instead of using assert, so the checks also run in builds with NDEBUG, and the
// fuzzer records the input as a crash.
void Check(bool ok) {
    if (!ok) std::abort();
}

// Nine digits always fit an int, while ten may not. The limit is on the length of the run and not
// on its value, so 2147483647 and a number with many leading zeros are left out as well.
bool Comparable(const uint8_t* data, size_t size) {
    size_t digits = 0;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) return false;
        digits = (data[i] >= '0' && data[i] <= '9') ? digits + 1 : 0;
        if (digits >= 10) return false;
    }
    return true;
}

struct ImageLine {
    int id;
    std::string name;
};

std::vector<ImageLine> ImageLinesByScanner(const uint8_t* data, size_t size) {
    std::vector<ImageLine> lines;
    SkinTextScanner scanner(data, size);
    int id = 0;
    char name[SKIN_NAME_MAX + 1];
    int n;
    // Stops at the first line that is not complete, as the list lookups do, so the collected lines
    // are the ones a lookup can see.
    while ((n = scanner.ScanImageLine(id, name)) == SKIN_IMAGE_FIELDS) {
        // Fails if the name is not terminated within its buffer.
        Check(std::strlen(name) <= SKIN_NAME_MAX);
        lines.push_back({id, name});
    }
    // The read that ended the loop must report either the end or a partial count; another value
    // would break callers that tell the two apart.
    Check(n == SKIN_SCAN_END || (n >= 0 && n < SKIN_IMAGE_FIELDS));
    return lines;
}

std::vector<ImageLine> ImageLinesBySscanf(const std::string& text) {
    std::vector<ImageLine> lines;
    const char* p = text.c_str();
    int id = 0, used = 0;
    char name[SKIN_NAME_MAX + 1];
    // %n is not counted in the result, so 2 means that both fields were read. It stores how many
    // characters this call consumed, and the next call starts there. The width of 255 leaves room
    // for the NUL and makes a longer token continue as the next line.
    while (std::sscanf(p, "%d\t%255s%n", &id, name, &used) == 2) {
        lines.push_back({id, name});
        p += used;
    }
    return lines;
}

using PositionLine = std::vector<int>;

std::vector<PositionLine> PositionLinesByScanner(const uint8_t* data, size_t size) {
    std::vector<PositionLine> lines;
    SkinTextScanner scanner(data, size);
    int f[SKIN_POSITION_FIELDS];
    int n;
    while ((n = scanner.ScanPositionLine(f)) == SKIN_POSITION_FIELDS) lines.push_back(PositionLine(f, f + 5));
    Check(n == SKIN_SCAN_END || (n >= 0 && n < SKIN_POSITION_FIELDS));
    return lines;
}

std::vector<PositionLine> PositionLinesBySscanf(const std::string& text) {
    std::vector<PositionLine> lines;
    const char* p = text.c_str();
    int f[5], used = 0;
    // Five converted fields again leave %n uncounted. It stands last, so it is set only once the
    // whole line has been read.
    while (std::sscanf(p, "%d\t%d\t%d\t%d\t%d%n", &f[0], &f[1], &f[2], &f[3], &f[4], &used) == 5) {
        lines.push_back(PositionLine(f, f + 5));
        p += used;
    }
    return lines;
}

// Needed because ImageLine has no == of its own; position lines are plain vectors and compare
// directly.
bool SameImageLines(const std::vector<ImageLine>& a, const std::vector<ImageLine>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].id != b[i].id || a[i].name != b[i].name) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Runs before the filter below, so inputs that cannot be compared still exercise the scanner.
    const std::vector<ImageLine> images = ImageLinesByScanner(data, size);
    const std::vector<PositionLine> positions = PositionLinesByScanner(data, size);

    if (Comparable(data, size)) {
        // The fuzzer's bytes have no terminator, and sscanf needs one; the string adds it.
        const std::string text(reinterpret_cast<const char*>(data), size);
        Check(SameImageLines(images, ImageLinesBySscanf(text)));
        Check(positions == PositionLinesBySscanf(text));
    }

    // Lookups for ids that occur, and one that does not, against the lines read above.
    std::vector<int> ids = {1001, -1};
    // At most four ids per format, since each lookup reads the input again from the start.
    for (size_t i = 0; i < images.size() && i < 4; ++i) ids.push_back(images[i].id);
    for (size_t i = 0; i < positions.size() && i < 4; ++i) ids.push_back(positions[i][0]);
    // Makes each id divisible by 3 an unknown control, so arbitrary inputs reach that path too.
    // The two fixed ids, 1001 and -1, count as known.
    const auto isControl = [](int id) { return id % 3 != 0; };
    for (int id : ids) {
        std::string member;
        const bool found = FindImageListEntry(data, size, id, member);
        const ImageLine* expected = nullptr;
        // The first line with the id wins, so the search stops there even if a later line repeats
        // it.
        for (const ImageLine& line : images) {
            if (line.id == id) {
                expected = &line;
                break;
            }
        }
        Check(found == (expected != nullptr));
        Check(!found || member == expected->name);

        SkinPosition pos;
        const SkinPositionResult result = FindPositionListEntry(data, size, id, isControl, pos);
        SkinPositionResult want = SKINPOS_NOT_FOUND;
        const PositionLine* line = nullptr;
        for (const PositionLine& p : positions) {
            // Must come before the comparison with the id. For the id 6 and a line that starts
            // with 6, the answer is SKINPOS_UNKNOWN_CONTROL and not a hit.
            if (!isControl(p[0])) {
                want = SKINPOS_UNKNOWN_CONTROL;
                break;
            }
            if (p[0] == id) {
                want = SKINPOS_FOUND;
                line = &p;
                break;
            }
        }
        Check(result == want);
        // line is set only for a hit, so the coordinates are compared in that case alone. Index 0
        // is the id, and the coordinates start at 1.
        Check(!line || (pos.left == (*line)[1] && pos.top == (*line)[2] && pos.right == (*line)[3] &&
                        pos.bottom == (*line)[4]));
    }
    return 0;
}

// The tray program's resources, read back from this test program's own module,
// which links the same compiled resource script.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// Not used by the checks, which name every id by number: compiled here to keep
// the header valid C++ as well as resource-compiler input.
#include "tests/support/ShippedSkinMembers.h"
#include "ui/res/resource.h"

namespace {

constexpr WORD kEnglishUs = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
constexpr WORD kChineseTraditional = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_TRADITIONAL);
constexpr UINT kAppTitle = 57344;  // the framework's title string

using Bytes = std::vector<uint8_t>;

HMODULE Self() { return ::GetModuleHandleA(nullptr); }

Bytes RawResource(LPCSTR type, LPCSTR name) {
    HRSRC found = ::FindResourceA(Self(), name, type);
    if (!found) return {};
    HGLOBAL loaded = ::LoadResource(Self(), found);
    auto* data = static_cast<const uint8_t*>(::LockResource(loaded));
    return data ? Bytes(data, data + ::SizeofResource(Self(), found)) : Bytes();
}

// A file of ui/res in the source tree, seen from Wine through its drive Z:.
Bytes ReadSourceFile(const std::string& relative) {
    std::string path = std::string("Z:") + KADO_RES_DIR + "/" + relative;
    Bytes data;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        uint8_t buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) data.insert(data.end(), buf, buf + n);
        std::fclose(f);
    }
    return data;
}

// Little-endian cursor over a resource, with the alignment rules of templates.
class Reader {
public:
    explicit Reader(const Bytes& data) : m_data(data) {}
    uint8_t U8() { return Take(1)[0]; }
    uint16_t U16() { const uint8_t* p = Take(2); return uint16_t(p[0] | p[1] << 8); }
    uint32_t U32() {
        uint32_t low = U16();
        return low | uint32_t(U16()) << 16;
    }
    int16_t S16() { return int16_t(U16()); }
    void Align4() { m_pos = std::min((m_pos + 3) & ~size_t(3), m_data.size()); }
    void Skip(size_t n) { Take(n); }
    size_t Pos() const { return m_pos; }
    bool Overrun() const { return m_overrun; }

    std::wstring Sz() {
        std::wstring s;
        for (wchar_t c; !m_overrun && (c = wchar_t(U16())) != 0;) s += c;
        return s;
    }
    // Ordinals come back as "#n", names as themselves.
    std::wstring SzOrOrdinal() {
        if (m_pos + 2 <= m_data.size() && m_data[m_pos] == 0xFF && m_data[m_pos + 1] == 0xFF) {
            Skip(2);
            return L"#" + std::to_wstring(U16());
        }
        return Sz();
    }

private:
    const uint8_t* Take(size_t n) {
        static const uint8_t zeros[8] = {};
        if (m_pos + n > m_data.size()) { m_overrun = true; m_pos = m_data.size(); return zeros; }
        const uint8_t* p = m_data.data() + m_pos;
        m_pos += n;
        return p;
    }
    const Bytes& m_data;
    size_t m_pos = 0;
    bool m_overrun = false;
};

// ---------------------------------------------------------------------------
// Strings

struct StringEntry {
    UINT id;
    const char* text;  // code page 1252, as LoadStringA hands it out
};

const StringEntry kStrings[] = {
    {128, "Kado"},
    {131, "BT/WiFi OFF"},
    {133, "WiFi ON"},
    {135, "Bluetooth ON"},
    {137, "Change Status to Bluetooth & WiFi ON"},
    {139, "Change Status to WiFi ON"},
    {141, "Change Status to Bluetooth ON"},
    {143, "Bluetooth and Wireless LAN are enabled."},
    {144, "Bluetooth and Wireless LAN are disabled."},
    {145, "Bluetooth is enabled."},
    {146, "Bluetooth is disabled."},
    {147, "Wireless LAN is enabled."},
    {148, "Wireless LAN is disabled."},
    {150, "Press to set both Bluetooth and WiFi \x93On\x94\nNote. The hard switch must be \x93ON\x94."},
    {151, "Press to set WiFi \x93On\x94\nNote. The hard switch must be \x93ON\x94."},
    {152, "Press to set Bluetooth \x93On\x94\nNote. The hard switch must be \x93ON\x94."},
    {153, "Press to set both Bluetooth and WiFi \x93Off\x94\nNote. The hard switch must be \x93ON\x94."},
    {154, "Current Status : Bluetooth & WiFi ON"},
    {155, "Current Status : WiFi ON"},
    {156, "Current Status : Bluetooth ON"},
    {158, "WiFi OFF"},
    {159, "BT OFF"},
    {160, "Kado: choose which radios are on"},
    {161, "Kado: the hard radio switch is off"},
    {162, "Bluetooth and WiFi are off. The hard switch must be ON."},
    {163, "WiFi is off. The hard switch must be ON."},
    {164, "Bluetooth is off. The hard switch must be ON."},
    {kAppTitle, "Kado"},
};

std::string LoadNarrow(UINT id) {
    char buf[512];
    int n = ::LoadStringA(Self(), id, buf, sizeof buf);
    return std::string(buf, n > 0 ? size_t(n) : 0);
}

// The UTF-16 text as stored in the table (LoadStringW with no buffer points into it).
std::wstring LoadStored(UINT id) {
    const wchar_t* p = nullptr;
    int n = ::LoadStringW(Self(), id, reinterpret_cast<LPWSTR>(&p), 0);
    return n > 0 && p ? std::wstring(p, size_t(n)) : std::wstring();
}

std::wstring FromCp1252(const std::string& s) {
    std::wstring w(s.size(), L'\0');
    int n = ::MultiByteToWideChar(1252, 0, s.data(), int(s.size()), &w[0], int(w.size()));
    w.resize(n > 0 ? size_t(n) : 0);
    return w;
}

TEST(StringTable, NarrowTextsAreByteForByte) {
    // The quotes of 150 to 153 only become 0x93/0x94 in the Western code page.
    ASSERT_EQ(::GetACP(), 1252u) << "the test prefix must run with the Western ANSI code page";
    for (const StringEntry& e : kStrings) EXPECT_EQ(LoadNarrow(e.id), e.text) << "string " << e.id;
}

TEST(StringTable, StoredTextsAreUnicodeWithTypographicQuotes) {
    for (const StringEntry& e : kStrings) EXPECT_EQ(LoadStored(e.id), FromCp1252(e.text)) << "string " << e.id;
    // Spelled out once, independent of the code page conversion above.
    EXPECT_EQ(LoadStored(151),
              L"Press to set WiFi \x201COn\x201D\nNote. The hard switch must be \x201CON\x201D.");
}

// Collects the ids of the non-empty strings in one block of 16.
BOOL CALLBACK OnStringBlock(HMODULE, LPCSTR, LPSTR block, LONG_PTR ids) {
    UINT first = (UINT(reinterpret_cast<UINT_PTR>(block)) - 1) * 16;
    for (UINT id = first; id < first + 16; ++id)
        if (!LoadStored(id).empty()) reinterpret_cast<std::set<UINT>*>(ids)->insert(id);
    return TRUE;
}

TEST(StringTable, HoldsNoOtherStrings) {
    for (UINT id : {129u, 130u, 132u, 134u, 136u, 138u, 140u, 142u, 149u, 157u})
        EXPECT_EQ(LoadNarrow(id), "") << "string " << id;

    // Every block of the table, so a stray or misnumbered entry shows too.
    std::set<UINT> present, expected;
    ::EnumResourceNamesA(Self(), RT_STRING, OnStringBlock, reinterpret_cast<LONG_PTR>(&present));
    for (const StringEntry& e : kStrings) expected.insert(e.id);
    EXPECT_EQ(present, expected);
}

// ---------------------------------------------------------------------------
// Dialog templates

struct Control {
    uint32_t style;
    int x, y, cx, cy;
    int32_t id;
    std::wstring cls;   // "#128" button, "#130" static
    std::wstring text;  // "#n" for a resource ordinal
    bool operator==(const Control& o) const {
        return std::tie(style, x, y, cx, cy, id, cls, text) ==
               std::tie(o.style, o.x, o.y, o.cx, o.cy, o.id, o.cls, o.text);
    }
};

void PrintTo(const Control& c, std::ostream* os) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "{style %#lx, %d,%d %dx%d, id %ld, class ", (unsigned long)c.style, c.x, c.y,
                  c.cx, c.cy, (long)c.id);
    *os << buf << ::testing::PrintToString(c.cls) << ", text " << ::testing::PrintToString(c.text) << "}";
}

struct Dialog {
    bool extended = false;
    uint32_t style = 0, exStyle = 0, helpId = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::wstring menu, cls, title;
    int pointSize = 0, weight = 0, italic = 0, charset = 0;
    std::wstring face;
    std::vector<Control> controls;
    std::vector<uint32_t> controlExStyles, controlHelpIds;
    std::vector<uint16_t> controlExtraBytes;
    bool complete = false;  // parsed to the end without running past it
};

// A system class may be named or given by its ordinal; both mean the same.
std::wstring PredefinedClass(const std::wstring& cls) {
    if (::lstrcmpiW(cls.c_str(), L"Button") == 0) return L"#128";
    if (::lstrcmpiW(cls.c_str(), L"Static") == 0) return L"#130";
    return cls;
}

// Classic DLGTEMPLATE or DLGTEMPLATEEX with their items.
Dialog ParseDialog(const Bytes& raw) {
    Dialog d;
    Reader r(raw);
    uint16_t count;
    if (raw.size() >= 4 && raw[0] == 1 && raw[1] == 0 && raw[2] == 0xFF && raw[3] == 0xFF) {
        d.extended = true;
        r.Skip(4);
        d.helpId = r.U32();
        d.exStyle = r.U32();
        d.style = r.U32();
    } else {
        d.style = r.U32();
        d.exStyle = r.U32();
    }
    count = r.U16();
    d.x = r.S16(); d.y = r.S16(); d.cx = r.S16(); d.cy = r.S16();
    d.menu = r.SzOrOrdinal();
    d.cls = r.SzOrOrdinal();
    d.title = r.Sz();
    if (d.style & DS_SETFONT) {
        d.pointSize = r.U16();
        if (d.extended) {
            d.weight = r.U16();
            d.italic = r.U8();
            d.charset = r.U8();
        }
        d.face = r.Sz();
    }
    for (uint16_t i = 0; i < count; ++i) {
        r.Align4();
        Control c{};
        uint32_t exStyle, helpId = 0;
        if (d.extended) {
            helpId = r.U32();
            exStyle = r.U32();
            c.style = r.U32();
        } else {
            c.style = r.U32();
            exStyle = r.U32();
        }
        c.x = r.S16(); c.y = r.S16(); c.cx = r.S16(); c.cy = r.S16();
        c.id = d.extended ? int32_t(r.U32()) : int32_t(r.S16());
        c.cls = PredefinedClass(r.SzOrOrdinal());
        c.text = r.SzOrOrdinal();
        uint16_t extra = r.U16();
        r.Skip(extra);
        d.controls.push_back(c);
        d.controlExStyles.push_back(exStyle);
        d.controlHelpIds.push_back(helpId);
        d.controlExtraBytes.push_back(extra);
    }
    d.complete = !r.Overrun() && raw.size() - r.Pos() < 4;
    return d;
}

struct DialogCase {
    UINT id;
    bool extended;
    uint32_t style;
    int cx, cy;
    const wchar_t* title;
    int pointSize, weight, italic, charset;
    const wchar_t* face;
    std::vector<Control> controls;
};

constexpr uint32_t kChild = WS_CHILD | WS_VISIBLE;
constexpr uint32_t kImageButton = kChild | WS_TABSTOP | BS_OWNERDRAW;

const DialogCase kDialogs[] = {
    {125, false, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 214, 61,
     L"About Tovani", 8, 0, 0, 0, L"MS Sans Serif",
     {{kChild | SS_ICON, 14, 11, 20, 20, -1, L"#130", L"#128"},
      {kChild | SS_LEFT | WS_GROUP, 43, 16, 162, 9, 1007, L"#130", L"Tovani Ver "}}},
    {126, true, WS_POPUP | WS_VISIBLE | DS_CENTER | DS_SETFONT | DS_FIXEDSYS, 269, 164, L"", 8, 0, 0,
     1, L"MS Shell Dlg",
     {{kImageButton, 56, 12, 45, 47, 1002, L"#128", L"Btn2"},
      {kImageButton, 104, 12, 45, 47, 1003, L"#128", L"Btn3"},
      {kImageButton, 8, 12, 45, 47, 1001, L"#128", L"Btn1"}}},
    {127, true, WS_POPUP | DS_SETFONT, 135, 95, L"", 8, 0, 0, 1, L"MS Sans Serif",
     {{kImageButton, 46, 11, 42, 43, 1005, L"#128", L"Btn5"}}},
};

TEST(DialogTemplates, MatchTheLayoutTheDialogsRelyOn) {
    for (const DialogCase& e : kDialogs) {
        SCOPED_TRACE("dialog " + std::to_string(e.id));
        Bytes raw = RawResource(RT_DIALOG, MAKEINTRESOURCEA(e.id));
        ASSERT_FALSE(raw.empty());
        Dialog d = ParseDialog(raw);
        EXPECT_TRUE(d.complete) << "template size does not match its contents";
        EXPECT_EQ(d.extended, e.extended);
        EXPECT_EQ(d.style, e.style) << std::hex << "style " << d.style << " expected " << e.style;
        EXPECT_EQ(d.exStyle, 0u);
        EXPECT_EQ(d.helpId, 0u);
        EXPECT_EQ(std::make_tuple(d.x, d.y, d.cx, d.cy), std::make_tuple(0, 0, e.cx, e.cy));
        EXPECT_EQ(d.menu, L"");
        EXPECT_EQ(d.cls, L"");
        EXPECT_EQ(d.title, e.title);
        EXPECT_EQ(std::make_tuple(d.pointSize, d.weight, d.italic, d.charset),
                  std::make_tuple(e.pointSize, e.weight, e.italic, e.charset));
        EXPECT_EQ(d.face, e.face);
        EXPECT_EQ(d.controls, e.controls);
        for (size_t i = 0; i < d.controls.size(); ++i) {
            EXPECT_EQ(d.controlExStyles[i], 0u) << "control " << i;
            EXPECT_EQ(d.controlHelpIds[i], 0u) << "control " << i;
            EXPECT_EQ(d.controlExtraBytes[i], 0u) << "control " << i;
        }
    }
}

INT_PTR CALLBACK IgnoringDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

TEST(DialogTemplates, TheSystemBuildsThemWithTheirControls) {
    for (const DialogCase& e : kDialogs) {
        SCOPED_TRACE("dialog " + std::to_string(e.id));
        HWND dlg = ::CreateDialogParamA(Self(), MAKEINTRESOURCEA(e.id), nullptr, IgnoringDialogProc, 0);
        ASSERT_NE(dlg, nullptr);
        for (const Control& c : e.controls) {
            if (c.id == -1) continue;
            HWND item = ::GetDlgItem(dlg, c.id);
            EXPECT_NE(item, nullptr) << "control " << c.id;
        }
        if (e.id == 125) {
            char text[64] = {};
            ::GetDlgItemTextA(dlg, 1007, text, sizeof text);
            EXPECT_STREQ(text, "Tovani Ver ");
            HWND icon = ::GetWindow(dlg, GW_CHILD);
            ASSERT_NE(icon, nullptr);
            EXPECT_NE(::SendMessageA(icon, STM_GETICON, 0, 0), 0) << "the about box shows no icon";
        }
        ::DestroyWindow(dlg);
    }
}

// ---------------------------------------------------------------------------
// Menu and accelerators

struct MenuItem {
    UINT type, id, state;
    std::string text;
    bool operator==(const MenuItem& o) const {
        return std::tie(type, id, state, text) == std::tie(o.type, o.id, o.state, o.text);
    }
};
void PrintTo(const MenuItem& m, std::ostream* os) {
    *os << "{type " << m.type << ", id " << m.id << ", state " << m.state << ", " << m.text << "}";
}

std::vector<MenuItem> ReadMenu(HMENU menu) {
    std::vector<MenuItem> items;
    for (int i = 0, n = ::GetMenuItemCount(menu); i < n; ++i) {
        char text[64] = {};
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING | MIIM_STATE;
        info.dwTypeData = text;
        info.cch = sizeof text;
        EXPECT_TRUE(::GetMenuItemInfoA(menu, UINT(i), TRUE, &info)) << "item " << i;
        // The system reports a separator as disabled; only real items' states count.
        UINT state = info.fType & MFT_SEPARATOR ? 0 : info.fState;
        items.push_back({info.fType, info.wID, state, text});
    }
    return items;
}

TEST(Menu, TrayMenuHasItsFourItemsInOrder) {
    HMENU bar = ::LoadMenuA(Self(), MAKEINTRESOURCEA(128));
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(::GetMenuItemCount(bar), 1);
    char name[16] = {};
    ::GetMenuStringA(bar, 0, name, sizeof name, MF_BYPOSITION);
    EXPECT_STREQ(name, "Menu");
    HMENU popup = ::GetSubMenu(bar, 0);
    ASSERT_NE(popup, nullptr);

    // Nothing greyed, checked or default in the resource: the tray sets the default.
    const std::vector<MenuItem> expected = {
        {MFT_STRING, 32771, 0, "&Option"},
        {MFT_STRING, 57664, 0, "&About Tovani"},
        {MFT_SEPARATOR, 0, 0, ""},
        {MFT_STRING, 57665, 0, "E&xit"},
    };
    EXPECT_EQ(ReadMenu(popup), expected);
    ::DestroyMenu(bar);
}

TEST(Accelerators, StandardEditingKeys) {
    HACCEL table = ::LoadAcceleratorsA(Self(), MAKEINTRESOURCEA(128));
    ASSERT_NE(table, nullptr);
    std::vector<ACCEL> entries(size_t(::CopyAcceleratorTableA(table, nullptr, 0)));
    ::CopyAcceleratorTableA(table, entries.data(), int(entries.size()));

    using Key = std::tuple<int, int, int>;  // flags, key, command
    std::vector<Key> actual;
    for (const ACCEL& a : entries) actual.emplace_back(a.fVirt & 0x7F, a.key, a.cmd);
    const BYTE kCtrl = FVIRTKEY | FNOINVERT | FCONTROL, kShift = FVIRTKEY | FNOINVERT | FSHIFT;
    std::vector<Key> expected = {
        {kCtrl, 'C', 57634},  {kCtrl, VK_INSERT, 57634},                  // copy
        {kCtrl, 'V', 57637},  {kShift, VK_INSERT, 57637},                 // paste
        {kCtrl, 'X', 57635},  {kShift, VK_DELETE, 57635},                 // cut
        {kCtrl, 'Z', 57643},  {FVIRTKEY | FNOINVERT | FALT, VK_BACK, 57643},  // undo
        {FVIRTKEY | FNOINVERT, VK_F6, 57680}, {kShift, VK_F6, 57681},     // next, previous pane
    };
    std::sort(actual.begin(), actual.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(actual, expected);
    ::DestroyAcceleratorTable(table);
}

// ---------------------------------------------------------------------------
// Icons

struct IconImage {
    int size, bpp;
    bool operator==(const IconImage& o) const { return size == o.size && bpp == o.bpp; }
};
void PrintTo(const IconImage& i, std::ostream* os) { *os << i.size << "px/" << i.bpp << "bpp"; }

struct IconCase {
    UINT id;
    const char* file;
    std::vector<IconImage> images;
};

const std::vector<IconImage> kStateImages = {{16, 4}, {16, 8}, {16, 32}};
const IconCase kIcons[] = {
    {128, "icons/app.ico",
     {{256, 4}, {256, 8}, {256, 32}, {48, 4}, {48, 8}, {48, 32}, {32, 4}, {32, 8}, {32, 32},
      {24, 4}, {24, 8}, {24, 32}, {16, 4}, {16, 8}, {16, 32}}},
    {143, "icons/both_on.ico", kStateImages},
    {144, "icons/both_off.ico", kStateImages},
    {145, "icons/bt_on.ico", kStateImages},
    {146, "icons/bt_off.ico", kStateImages},
    {147, "icons/wifi_on.ico", kStateImages},
    {148, "icons/wifi_off.ico", kStateImages},
};

uint32_t Le32(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8 | p[2] << 16) | uint32_t(p[3]) << 24; }
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

TEST(Icons, GroupsHoldTheirImagesFromTheRightFiles) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const IconCase& e : kIcons) {
        SCOPED_TRACE(std::string("icon ") + std::to_string(e.id) + " " + e.file);
        Bytes group = RawResource(RT_GROUP_ICON, MAKEINTRESOURCEA(e.id));
        ASSERT_GE(group.size(), 6u);
        ASSERT_EQ(Le16(&group[2]), 1) << "not an icon group";
        size_t count = Le16(&group[4]);
        ASSERT_EQ(group.size(), 6 + 14 * count);  // GRPICONDIRENTRY is 14 bytes, packed

        Bytes ico = ReadSourceFile(e.file);
        ASSERT_GE(ico.size(), 6 + 16 * count) << "cannot read the source icon";
        ASSERT_EQ(Le16(&ico[4]), count);

        std::vector<IconImage> images;
        for (size_t i = 0; i < count; ++i) {
            const uint8_t* entry = &group[6 + 14 * i];
            int size = entry[0] ? entry[0] : 256;
            images.push_back({size, Le16(entry + 6)});
            EXPECT_EQ(entry[1], entry[0]) << "image " << i << " is not square";

            Bytes image = RawResource(RT_ICON, MAKEINTRESOURCEA(Le16(entry + 12)));
            ASSERT_EQ(image.size(), Le32(entry + 8)) << "image " << i;
            if (size == 256) {
                ASSERT_GE(image.size(), sizeof kPng);
                EXPECT_EQ(std::memcmp(image.data(), kPng, sizeof kPng), 0) << "image " << i << " is not PNG";
            } else {
                ASSERT_GE(image.size(), 40u);
                EXPECT_EQ(Le32(&image[0]), 40u) << "image " << i << " has no BITMAPINFOHEADER";
                EXPECT_EQ(Le32(&image[4]), uint32_t(size)) << "image " << i;
                EXPECT_EQ(Le16(&image[14]), images.back().bpp) << "image " << i;
            }
            // The same picture as the artwork file's entry at that place.
            const uint8_t* fileEntry = &ico[6 + 16 * i];
            size_t offset = Le32(fileEntry + 12), length = Le32(fileEntry + 8);
            ASSERT_LE(offset + length, ico.size());
            EXPECT_TRUE(Bytes(ico.begin() + long(offset), ico.begin() + long(offset + length)) == image)
                << "image " << i << " differs from " << e.file;
        }
        EXPECT_EQ(images, e.images);
    }
}

TEST(Icons, LoadAtTheSizesTheProgramAsksFor) {
    // The tray loads the state icons with LoadIcon; the class and about box use 128.
    for (const IconCase& e : kIcons) {
        HICON icon = ::LoadIconA(Self(), MAKEINTRESOURCEA(e.id));
        EXPECT_NE(icon, nullptr) << "icon " << e.id;
        auto small = static_cast<HICON>(::LoadImageA(Self(), MAKEINTRESOURCEA(e.id), IMAGE_ICON, 16, 16, 0));
        ASSERT_NE(small, nullptr) << "icon " << e.id;
        ICONINFO info{};
        ASSERT_TRUE(::GetIconInfo(small, &info));
        BITMAP bm{};
        ::GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm);
        EXPECT_EQ(bm.bmWidth, 16) << "icon " << e.id;
        if (info.hbmColor) ::DeleteObject(info.hbmColor);
        ::DeleteObject(info.hbmMask);
        ::DestroyIcon(small);
    }
}

// ---------------------------------------------------------------------------
// Manifest

// Attributes of the first element with that name.
std::map<std::string, std::string> Attributes(const std::string& xml, const std::string& element) {
    std::map<std::string, std::string> attrs;
    size_t start = xml.find("<" + element + " ");
    if (start == std::string::npos) return attrs;
    size_t end = xml.find('>', start);
    std::string tag = xml.substr(start, end - start);
    for (size_t pos = element.size() + 1;;) {
        size_t eq = tag.find("=\"", pos);
        if (eq == std::string::npos) break;
        size_t nameStart = tag.find_last_of(' ', eq) + 1;
        size_t close = tag.find('"', eq + 2);
        if (close == std::string::npos) break;
        attrs[tag.substr(nameStart, eq - nameStart)] = tag.substr(eq + 2, close - eq - 2);
        pos = close + 1;
    }
    return attrs;
}

TEST(Manifest, IdentityAndExecutionLevelWithoutDependencies) {
    Bytes raw = RawResource(RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID);
    ASSERT_FALSE(raw.empty());
    std::string xml(raw.begin(), raw.end());
    if (!xml.empty() && xml.back() == '\n') xml.pop_back();
    EXPECT_EQ(xml.find_first_of("\r\n"), std::string::npos) << "not a single line";
    EXPECT_EQ(xml.rfind("<?xml ", 0), 0u);

    using Attrs = std::map<std::string, std::string>;
    EXPECT_EQ(Attributes(xml, "assemblyIdentity"),
              (Attrs{{"name", "Kado"}, {"version", "1.0.0.1"}, {"processorArchitecture", "X86"}, {"type", "win32"}}));
    EXPECT_NE(xml.find("<description>Kado.exe</description>"), std::string::npos);
    EXPECT_EQ(Attributes(xml, "requestedExecutionLevel"), (Attrs{{"level", "asInvoker"}, {"uiAccess", "true"}}));
    EXPECT_NE(xml.find("<trustInfo"), std::string::npos);
    // Without a dependency the classic common controls (and their tooltip) are used.
    EXPECT_EQ(xml.find("dependency"), std::string::npos);
    EXPECT_EQ(xml.find("Common-Controls"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Version information

TEST(VersionInfo, FixedPartTranslationAndStrings) {
    char path[MAX_PATH];
    ASSERT_GT(::GetModuleFileNameA(nullptr, path, MAX_PATH), 0u);
    DWORD size = ::GetFileVersionInfoSizeA(path, nullptr);
    ASSERT_GT(size, 0u);
    std::vector<char> copy(size);
    ASSERT_TRUE(::GetFileVersionInfoA(path, 0, size, copy.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT len = 0;
    ASSERT_TRUE(::VerQueryValueA(copy.data(), "\\", reinterpret_cast<void**>(&fixed), &len));
    ASSERT_EQ(len, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(std::make_tuple(fixed->dwFileVersionMS, fixed->dwFileVersionLS), std::make_tuple(0u, 1u));
    EXPECT_EQ(std::make_tuple(fixed->dwProductVersionMS, fixed->dwProductVersionLS), std::make_tuple(0u, 1u));
    EXPECT_EQ(fixed->dwFileFlagsMask, 0x3Fu);
    EXPECT_EQ(fixed->dwFileFlags, 0u);
    EXPECT_EQ(fixed->dwFileOS, DWORD(VOS__WINDOWS32));
    EXPECT_EQ(fixed->dwFileType, DWORD(VFT_APP));
    EXPECT_EQ(fixed->dwFileSubtype, 0u);

    WORD* translation = nullptr;
    ASSERT_TRUE(::VerQueryValueA(copy.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                                 &len));
    ASSERT_EQ(len, 4u) << "exactly one language and code page";
    EXPECT_EQ(translation[0], 0x0409);
    EXPECT_EQ(translation[1], 0x04B0);

    const std::pair<const char*, const char*> kValues[] = {
        {"FileDescription", "Tovani"},      {"FileVersion", "0, 0, 0, 1"},
        {"InternalName", "Tovani"},         {"OriginalFilename", "Kado.exe"},
        {"ProductName", "Tovani Application"}, {"ProductVersion", "0, 0, 0, 1"},
    };
    for (const auto& [name, value] : kValues) {
        char* text = nullptr;
        std::string query = std::string("\\StringFileInfo\\040904b0\\") + name;
        ASSERT_TRUE(::VerQueryValueA(copy.data(), query.c_str(), reinterpret_cast<void**>(&text), &len)) << name;
        EXPECT_EQ(std::string(text, strnlen(text, len)), value) << name;
        EXPECT_EQ(text[strnlen(text, len)], '\0') << name << " is not terminated";
    }
}

// ---------------------------------------------------------------------------
// Language of every resource, and the skin archive

struct Located {
    std::string type, name;
    WORD lang;
};

std::string ResourceName(LPCSTR s) {
    return IS_INTRESOURCE(s) ? "#" + std::to_string(reinterpret_cast<UINT_PTR>(s)) : std::string(s);
}

BOOL CALLBACK OnLanguage(HMODULE, LPCSTR type, LPCSTR name, WORD lang, LONG_PTR found) {
    reinterpret_cast<std::vector<Located>*>(found)->push_back({ResourceName(type), ResourceName(name), lang});
    return TRUE;
}
BOOL CALLBACK OnName(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR found) {
    ::EnumResourceLanguagesA(module, type, name, OnLanguage, found);
    return TRUE;
}
BOOL CALLBACK OnType(HMODULE module, LPSTR type, LONG_PTR found) {
    ::EnumResourceNamesA(module, type, OnName, found);
    return TRUE;
}

TEST(Languages, AllUsEnglishExceptTheSkinArchive) {
    std::vector<Located> found;
    ::EnumResourceTypesA(Self(), OnType, reinterpret_cast<LONG_PTR>(&found));
    ASSERT_FALSE(found.empty());
    int archives = 0, manifests = 0;
    for (const Located& f : found) {
        bool archive = f.type == "TAR";
        archives += archive;
        manifests += f.type == "#24";
        EXPECT_EQ(f.lang, archive ? kChineseTraditional : kEnglishUs) << f.type << " " << f.name;
    }
    EXPECT_EQ(archives, 1);
    EXPECT_EQ(manifests, 1) << "a second manifest came in with the runtime";
}


TEST(SkinArchive, FoundByTypeNameInAnyCaseAndTaggedChineseTraditional) {
    HRSRC tagged = ::FindResourceExA(Self(), "TAR", MAKEINTRESOURCEA(149), kChineseTraditional);
    ASSERT_NE(tagged, nullptr);
    // The program's own lookup: type "tar", no language.
    EXPECT_EQ(::FindResourceA(nullptr, MAKEINTRESOURCEA(149), "tar"), tagged);
    EXPECT_EQ(::FindResourceA(nullptr, MAKEINTRESOURCEA(149), "TAR"), tagged);
}

TEST(SkinArchive, HoldsTheSkinFilesInOrderAsGnuTar) {
    Bytes tar = RawResource("tar", MAKEINTRESOURCEA(149));
    ASSERT_FALSE(tar.empty());
    ASSERT_EQ(tar.size() % 512, 0u);
    static const char kGnuMagic[8] = {'u', 's', 't', 'a', 'r', ' ', ' ', '\0'};

    std::vector<std::string> names;
    size_t pos = 0;
    while (pos + 512 <= tar.size() && std::memcmp(&tar[pos + 257], kGnuMagic, 8) == 0) {
        const uint8_t* header = &tar[pos];
        std::string name(reinterpret_cast<const char*>(header), strnlen(reinterpret_cast<const char*>(header), 100));
        size_t size = std::strtoul(std::string(reinterpret_cast<const char*>(header + 124), 11).c_str(), nullptr, 8);
        pos += 512;
        ASSERT_LE(pos + size, tar.size()) << name << " runs past the end";
        if (names.empty()) {
            EXPECT_EQ(header[156], '5') << "the first entry is not a directory";
            EXPECT_EQ(size, 0u);
        } else {
            // Packed from the artwork at build time: the bytes are the current files'.
            Bytes file = ReadSourceFile(name);
            EXPECT_FALSE(file.empty()) << "cannot read " << name;
            EXPECT_TRUE(Bytes(tar.begin() + long(pos), tar.begin() + long(pos + size)) == file)
                << name << " differs from the file in the skin folder";
        }
        names.push_back(name);
        pos += (size + 511) / 512 * 512;
    }
    EXPECT_EQ(names, std::vector<std::string>(std::begin(kShippedSkinMembers), std::end(kShippedSkinMembers)));
    // The reader is given no length: the walk must end on a zero block inside the resource.
    ASSERT_LT(pos, tar.size());
    EXPECT_TRUE(std::all_of(tar.begin() + long(pos), tar.end(), [](uint8_t b) { return b == 0; }));
}

}  // namespace

#include "tests/support/SimFixture.h"

#include <cstdio>
#include <cstdlib>

void SimFixture::SetRegister(uint8_t value) {
    char text[4];
    snprintf(text, sizeof text, "%02X\n", value);
    ASSERT_TRUE(WriteFileText(m_state, text));
}

uint8_t SimFixture::Register() const {
    std::string text = ReadFileText(m_state);
    if (text.empty()) return 0x1F;
    return static_cast<uint8_t>(strtoul(text.substr(0, 2).c_str(), nullptr, 16));
}

std::vector<std::string> SimFixture::Log() const { return SplitLines(ReadFileText(m_log)); }

ProcessOptions SimFixture::Options(std::vector<std::pair<std::string, std::string>> env) const {
    ProcessOptions o;
    o.env = {{"HWQX_SIM_STATE", m_state},
             {"HWQX_SIM_LOG", m_log},
             {"HWQX_SIM_MODE", ""},
             {"WINEDEBUG", "-all,+debugstr"}};
    o.env.insert(o.env.end(), env.begin(), env.end());
    return o;
}

ProcessResult SimFixture::Run(const std::string& program, const std::vector<std::string>& args,
                              std::vector<std::pair<std::string, std::string>> env) const {
    return RunProgram(BinDir() + "\\" + program, args, Options(std::move(env)));
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

static std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 >= s.size()) {
            out += s[i];
            continue;
        }
        char c = s[++i];
        switch (c) {
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'x':
                out += static_cast<char>(strtoul(s.substr(i + 1, 2).c_str(), nullptr, 16));
                i += 2;
                break;
            default:
                if (c >= '0' && c <= '7') {  // octal escape
                    out += static_cast<char>(strtoul(s.substr(i, 3).c_str(), nullptr, 8));
                    i += 2;
                } else {
                    out += c;
                }
        }
    }
    return out;
}

std::vector<std::string> Traces(const std::string& err) {
    static const std::string kMarker = "OutputDebugStringA \"";
    std::vector<std::string> traces;
    for (const std::string& line : SplitLines(err)) {
        size_t at = line.find(kMarker);
        if (at == std::string::npos || line.size() < at + kMarker.size() + 1) continue;
        std::string body = line.substr(at + kMarker.size());
        body.pop_back();  // closing quote
        traces.push_back(Unescape(body));
    }
    return traces;
}

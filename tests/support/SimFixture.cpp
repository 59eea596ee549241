#include "tests/support/SimFixture.h"

#include <cstdio>

#include "sim/SimText.h"
#include "tests/support/Files.h"

// Replaced in one step, as the simulator does: a program reading meanwhile never sees
// half a file.
void SimFixture::SetRegister(uint8_t value) {
    char text[4];
    snprintf(text, sizeof text, "%02X\n", value);
    std::string temp = m_state + ".set";
    ASSERT_TRUE(WriteFileText(temp, text));
    ASSERT_TRUE(::MoveFileExA(temp.c_str(), m_state.c_str(), MOVEFILE_REPLACE_EXISTING));
}

int SimFixture::Register() const {
    std::string text = ReadFileText(m_state);
    uint8_t value = 0;
    if (ParseSimState(text.data(), text.size(), &value)) return value;
    ADD_FAILURE() << "the state file " << m_state << " holds no register: \"" << text << "\"";
    return -1;
}

std::vector<std::string> SimFixture::Log() const { return SplitLines(ReadFileText(m_log)); }

ProcessOptions SimFixture::Options(std::vector<std::pair<std::string, std::string>> env) const {
    ProcessOptions o;
    o.env = {{"HWQX_SIM_STATE", m_state},
             {"HWQX_SIM_LOG", m_log},
             {"HWQX_SIM_MODE", ""},
             {"HWQX_SIM_FAIL", ""},
             {"HWQX_SIM_DELAY_MS", ""}};
    o.captureTraces = true;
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


// Reads arbitrary bytes as the simulator's state file and as its two control values. The
// state parser must agree with a plain reading of the format; an accepted fail rule must
// read back the same after it is written out again; an accepted delay is within bounds and
// is the number written.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sim/SimText.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

bool PlainStateReading(const std::string& text, uint8_t* value) {
    if (text.size() < 2 || !isxdigit(static_cast<unsigned char>(text[0])) ||
        !isxdigit(static_cast<unsigned char>(text[1])))
        return false;
    const std::string rest = text.substr(2);
    if (rest != "" && rest != "\n" && rest != "\r\n") return false;
    *value = static_cast<uint8_t>(std::strtoul(text.substr(0, 2).c_str(), nullptr, 16));
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    uint8_t parsed = 0, plain = 0;
    const bool ok = ParseSimState(bytes.data(), bytes.size(), &parsed);
    Check(ok == PlainStateReading(bytes, &plain));
    Check(!ok || parsed == plain);

    const std::string text = bytes.substr(0, bytes.find('\0'));  // as the environment holds it
    SimFailRule rule;
    if (ParseSimFail(text.c_str(), &rule)) {
        Check(rule.read || rule.write);
        Check(rule.readLast >= rule.read && rule.writeLast >= rule.write);
        auto run = [](const char* kind, uint32_t first, uint32_t last) {
            return kind + std::to_string(first) + "-" + std::to_string(last);
        };
        std::string again;
        if (rule.read) again += run("R", rule.read, rule.readLast);
        if (rule.write) again += (again.empty() ? "" : ",") + run("W", rule.write, rule.writeLast);
        SimFailRule back;
        Check(ParseSimFail(again.c_str(), &back) && back.read == rule.read &&
              back.readLast == rule.readLast && back.write == rule.write &&
              back.writeLast == rule.writeLast);
    }
    uint32_t ms = 0;
    if (ParseSimDelay(text.c_str(), &ms))
        Check(ms <= SIM_DELAY_MAX_MS && ms == std::strtoul(text.c_str(), nullptr, 10));
    return 0;
}

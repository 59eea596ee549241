// Reads arbitrary bytes as a console tool's arguments: the first byte sets the buffer's
// capacity (0 to 300, around the tool's 260), the rest splits at NUL bytes into arguments.
// The joined line must be the arguments each followed by one blank, or nothing with the
// length it would have had when that does not fit; nothing may be written past the
// capacity (the buffer is allocated at exactly that size). The command found in the line
// must be the one a plain search with std::string finds.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cmd/CommandLine.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

CommandRequest PlainSearch(const std::string& line) {
    CommandRequest r;
    r.skipDetect = line.find("/skip") != std::string::npos;
    const size_t set = line.find("/set=");
    if (set != std::string::npos) {
        r.kind = CommandKind::Set;
        const std::string tail = line.substr(set + 5);
        r.wireless = tail.empty() ? '\0' : tail[0];
        r.bluetooth = tail.size() < 2 ? '\0' : tail[1];
    } else if (line.find("/get") != std::string::npos) {
        r.kind = CommandKind::Get;
    } else if (line.find("/?") != std::string::npos) {
        r.kind = CommandKind::Usage;
    }
    return r;
}

void CheckSearch(const char* line, const std::string& text) {
    const CommandRequest found = ParseCommand(line);
    const CommandRequest plain = PlainSearch(text);
    Check(found.kind == plain.kind && found.skipDetect == plain.skipDetect &&
          found.wireless == plain.wireless && found.bluetooth == plain.bluetooth);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t capacity = data[0] * 300 / 255;
    std::vector<std::string> args;
    std::string current;
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    args.push_back(current);

    std::vector<const char*> argv{"KadoCmd.exe"};
    std::string expected;
    for (const std::string& a : args) {
        argv.push_back(a.c_str());
        expected += a + " ";
    }
    std::unique_ptr<char[]> buffer(capacity ? new char[capacity] : nullptr);
    size_t needed = 0;
    const bool ok = JoinArguments(static_cast<int>(argv.size()), argv.data(), buffer.get(),
                                  capacity, &needed);
    Check(needed == expected.size());
    Check(ok == (expected.size() < capacity));
    if (!ok) {
        Check(capacity == 0 || buffer[0] == '\0');
        return 0;
    }
    Check(std::strcmp(buffer.get(), expected.c_str()) == 0);

    CheckSearch(buffer.get(), expected);
    // A line need not come from the joining (which always ends it with a blank): the first
    // argument alone, in a buffer that ends at its NUL.
    std::unique_ptr<char[]> first(new char[args[0].size() + 1]);
    std::memcpy(first.get(), args[0].c_str(), args[0].size() + 1);
    CheckSearch(first.get(), args[0]);
    return 0;
}

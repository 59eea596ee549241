#include "tests/support/RadioRace.h"

#include "tests/support/Files.h"

#include <bitset>
#include <sstream>

namespace {

// A manual-reset event of a name unique to this run.
class NamedEvent {
public:
    explicit NamedEvent(const std::string& what)
        : m_name("KadoRaceTest-" + std::to_string(::GetCurrentProcessId()) + "-" + what),
          m_hEvent(::CreateEventA(nullptr, TRUE, FALSE, m_name.c_str())) {}
    ~NamedEvent() { ::CloseHandle(m_hEvent); }
    NamedEvent(const NamedEvent&) = delete;
    NamedEvent& operator=(const NamedEvent&) = delete;
    const std::string m_name;
    const HANDLE m_hEvent;
};

}  // namespace

RaceResult RunTogglers(int count, bool notify, ProcessOptions options) {
    options.captureTraces = false;
    options.timeoutMs = 300000;
    RaceResult result;
    NamedEvent wlanReady("wlan"), btReady("bt"), start("start");
    if (!wlanReady.m_hEvent || !btReady.m_hEvent || !start.m_hEvent) return result;
    const std::string toggler = BinDir() + "\\RadioToggler.exe";
    auto args = [&](const char* radio, const NamedEvent& ready) {
        std::vector<std::string> a{radio, std::to_string(count), ready.m_name, start.m_name};
        if (notify) a.push_back("notify");
        return a;
    };
    RunningProcess wlan(toggler, args("wlan", wlanReady), options);
    RunningProcess bt(toggler, args("bt", btReady), options);
    const HANDLE ready[2] = {wlanReady.m_hEvent, btReady.m_hEvent};
    result.started = ::WaitForMultipleObjects(2, ready, TRUE, 30000) == WAIT_OBJECT_0;
    ::SetEvent(start.m_hEvent);
    result.wlanExit = wlan.Wait().exitCode;
    result.btExit = bt.Wait().exitCode;
    return result;
}

WriteOrder ReadWriteOrder(const std::vector<std::string>& log, unsigned initial) {
    WriteOrder order;
    unsigned previous = initial, previousBit = 0;
    for (const std::string& line : log) {
        if (line.rfind("W BB ", 0) != 0) continue;
        const unsigned value = std::stoul(line.substr(5), nullptr, 16);
        const unsigned changed = value ^ previous;
        if (std::bitset<8>(changed).count() > 1) {
            std::ostringstream s;
            s << "write " << order.writes << ": " << std::hex << previous << " -> " << value;
            order.lost.push_back(s.str());
        }
        if (changed && previousBit && changed != previousBit) ++order.turns;
        if (changed) previousBit = changed;
        previous = value;
        ++order.writes;
    }
    return order;
}

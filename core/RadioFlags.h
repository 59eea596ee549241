#pragma once
// The radio state of one read as its users keep it: five flags, each 0 or 1. Free of any
// Windows API, so the choices made from it are tested natively.

struct RadioFlags {
    int wlanPresent, btPresent, hardSwitchOn, wlanOn, btOn;
};

// Copies flags into the members that the frame and the selection pop-up keep them in, by
// the names both use.
template <class Holder>
void StoreRadioFlags(const RadioFlags& flags, Holder& holder) {
    holder.m_bHardSwitchOn = flags.hardSwitchOn;
    holder.m_bWlanPresent = flags.wlanPresent;
    holder.m_bBtPresent = flags.btPresent;
    holder.m_bWlanOn = flags.wlanOn;
    holder.m_bBtOn = flags.btOn;
}

#include "core/NamedSignal.h"

#include "core/Ownership.h"

DWORD SetNamedEvent(const char* name) {
    UniqueHandle event(::OpenEventA(EVENT_MODIFY_STATE, FALSE, name));
    if (!event || !::SetEvent(event.get())) return ::GetLastError();
    return 0;
}

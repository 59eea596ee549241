#include "framework/CCmdTarget.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const MessageMap* CCmdTarget::GetThisMessageMap() {
    static const MessageMapEntry s_entries[] = {{0, 0, 0, nullptr}};
    static const MessageMap s_map = {nullptr, s_entries};
    return &s_map;
}

const MessageMap* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const MessageMapEntry* CCmdTarget::FindMessageEntry(UINT message, UINT code, UINT id) const {
    for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const MessageMapEntry* e = map->entries; e->handler; ++e)
            if (e->message == message && e->code == code && e->id == id) return e;
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code) {
    const MessageMapEntry* e = FindMessageEntry(WM_COMMAND, static_cast<UINT>(code), id);
    if (!e) return FALSE;
    e->handler(this, 0, 0);
    return TRUE;
}

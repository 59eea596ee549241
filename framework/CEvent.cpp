/*
 * Wraps the Win32 event calls; setting or resetting an event whose creation failed returns FALSE
 * without a system call.
 */
#include "framework/CEvent.h"

CEvent::CEvent(BOOL initiallySignalled, BOOL manualReset, const char* name,
               LPSECURITY_ATTRIBUTES security) {
    m_hObject = ::CreateEventA(security, manualReset, initiallySignalled, name);
}

BOOL CEvent::SetEvent() { return m_hObject && ::SetEvent(m_hObject); }
BOOL CEvent::ResetEvent() { return m_hObject && ::ResetEvent(m_hObject); }

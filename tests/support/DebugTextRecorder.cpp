#include "tests/support/DebugTextRecorder.h"

static std::vector<std::string>* s_pTexts = nullptr;

DebugTextRecorder::DebugTextRecorder() {
    s_pTexts = &m_texts;
    m_handler = ::AddVectoredExceptionHandler(1, OnException);
}

DebugTextRecorder::~DebugTextRecorder() {
    ::RemoveVectoredExceptionHandler(m_handler);
    s_pTexts = nullptr;
}

LONG CALLBACK DebugTextRecorder::OnException(EXCEPTION_POINTERS* info) {
    const EXCEPTION_RECORD* r = info->ExceptionRecord;
    if (s_pTexts && r->ExceptionCode == DBG_PRINTEXCEPTION_C && r->NumberParameters >= 2) {
        const char* text = reinterpret_cast<const char*>(r->ExceptionInformation[1]);
        s_pTexts->push_back(text ? text : "");
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

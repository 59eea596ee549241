#include "framework/CCommandLineInfo.h"

void CCommandLineInfo::ParseParam(const char* argument) {
    if (argument[0] == '/' || argument[0] == '-' || m_bHaveFileName) return;
    m_strFileName = argument;
    m_bHaveFileName = true;
}

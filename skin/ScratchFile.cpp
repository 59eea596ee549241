#include "skin/ScratchFile.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <cstdlib>

// TMP when it names an existing folder, else the current one. Chosen here: the runtime's
// own choice (_tempnam) gives no name at all under Wine when TMP names no folder.
static std::string ScratchFolder() {
    const char* pszTmp = std::getenv("TMP");
    if (pszTmp && *pszTmp) {
        const DWORD attributes = ::GetFileAttributesA(pszTmp);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return pszTmp;
    }
    return ".";
}

bool ScratchFile::Create(const void* pData, size_t nSize) {
    Close();
    // Makes the file under a unique name, so no other file can take the name meanwhile.
    char szName[MAX_PATH];
    if (!::GetTempFileNameA(ScratchFolder().c_str(), "", 0, szName)) return false;
    // _O_TEMPORARY deletes the file when its last handle closes, so a crash leaves nothing
    // behind either.
    const int fd = _sopen(szName, _O_RDWR | _O_BINARY | _O_TEMPORARY, _SH_DENYNO, _S_IREAD | _S_IWRITE);
    const std::string strName(szName);
    if (fd == -1) {
        ::DeleteFileA(szName);
        return false;
    }

    // "w+" over an existing descriptor truncates nothing: the file is new and empty anyway.
    m_pFile = _fdopen(fd, "w+");
    if (!m_pFile) {
        _close(fd);
        return false;
    }
    m_strPath = strName;
    // No bytes (a member whose block could not be had) make an empty file.
    if (pData && nSize != 0 && std::fwrite(pData, 1, nSize, m_pFile) != nSize) {
        Close();
        return false;
    }
    if (std::fflush(m_pFile) != 0) {
        Close();
        return false;
    }
    std::rewind(m_pFile);
    return true;
}

void ScratchFile::Close() {
    if (m_pFile) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
    m_strPath.clear();
}

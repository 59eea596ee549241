#include "skin/ScratchFile.h"

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <cstdlib>

bool ScratchFile::Create(const void* pData, size_t nSize) {
    Close();
    char* pszName = _tempnam(".", "");
    if (!pszName) return false;
    // _O_EXCL: the name is only a guess until the file exists; _O_TEMPORARY deletes the file
    // when its last handle closes, so a crash leaves nothing behind either.
    const int fd = _sopen(pszName, _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY | _O_TEMPORARY, _SH_DENYNO,
                          _S_IREAD | _S_IWRITE);
    const std::string strName(pszName);
    std::free(pszName);
    if (fd == -1) return false;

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

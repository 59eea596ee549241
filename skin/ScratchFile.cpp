#include "skin/ScratchFile.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>

#include <vector>

namespace {

// GetTempFileName takes no folder longer than this, leaving room for the file's own name.
const size_t TEMP_FOLDER_MAX = MAX_PATH - 14;

// TMP when it names an existing folder, else the current one. Chosen here: the runtime's
// own choice (_tempnam) gives no name at all under Wine when TMP names no folder.
std::wstring ScratchFolder() {
    const DWORD nSize = ::GetEnvironmentVariableW(L"TMP", nullptr, 0);
    if (nSize > 1) {
        std::vector<wchar_t> tmp(nSize);
        if (::GetEnvironmentVariableW(L"TMP", tmp.data(), nSize) == nSize - 1) {
            const DWORD attributes = ::GetFileAttributesW(tmp.data());
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
                return tmp.data();
        }
    }
    return L".";
}

}  // namespace

bool ScratchFile::Create(const void* pData, size_t nSize) {
    Close();
    const std::wstring strFolder = ScratchFolder();
    // Windows fails such a folder; asked anyway, some implementations write past the name's
    // buffer instead.
    if (strFolder.size() > TEMP_FOLDER_MAX) {
        ::SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    // Makes the file under a unique name, so no other file can take the name meanwhile.
    wchar_t szName[MAX_PATH];
    if (!::GetTempFileNameW(strFolder.c_str(), L"", 0, szName)) return false;
    // _O_TEMPORARY deletes the file when its last handle closes, so a crash leaves nothing
    // behind either. Opening fails too when the name was had but the file never made.
    const int fd = _wsopen(szName, _O_RDWR | _O_BINARY | _O_TEMPORARY, _SH_DENYNO, _S_IREAD | _S_IWRITE);
    const std::wstring strName(szName);
    if (fd == -1) {
        ::DeleteFileW(szName);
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

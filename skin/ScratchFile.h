#pragma once
// A short-lived temporary file holding a copy of some bytes, for readers that want a FILE*.
//
// Create makes a new file with a unique name in the directory named by TMP when that is an
// existing directory, else in the current directory. Names go through the wide API: a
// user's profile path may hold characters that the ANSI code page cannot, which the
// narrow functions would turn into "?". It is opened without newline
// translation, shared for reading and writing, and marked temporary, so the system deletes
// it as soon as it is closed, also when the process ends without closing it. The bytes go
// in with one write; the stream is then flushed and rewound to its first byte.
//
// The file cannot always be made (a folder where nothing can be created, a path longer than
// the temporary-name service takes): callers must have another way to read the bytes.
//
// The object owns the stream: Close, or the destructor, closes it, and with it the file is
// gone. Not copyable.
#include <cstddef>
#include <cstdio>
#include <string>

class ScratchFile {
public:
    ScratchFile() = default;
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    ~ScratchFile() { Close(); }

    // With pData null the file is made empty, whatever nSize says.
    // False when no name could be had (the folder is longer than MAX_PATH - 14 characters, or
    // nothing can be created in it), the file could not be opened as a stream, or the write
    // failed; nothing is left behind then. Closes a file made before.
    bool Create(const void* pData, size_t nSize);

    // The open stream, positioned at the first byte after Create; null when none is open.
    FILE* GetFile() const { return m_pFile; }

    // The name the file was created under (for diagnostics and tests); empty when none.
    const std::wstring& GetPath() const { return m_strPath; }

    void Close();

private:
    FILE* m_pFile = nullptr;
    std::wstring m_strPath;
};

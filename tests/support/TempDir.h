#pragma once
// Scratch files and folders in the temp folder, for what a test hands to the programs it
// runs and reads back from them.
#include <string>

// A fresh, empty folder under the temp folder, removed with its files at destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "\\" + name; }

private:
    std::string m_path;
};

// A new, empty file in the temp folder whose name starts with prefix (up to three
// characters are used); the caller deletes it.
std::string NewTempFile(const char* prefix);

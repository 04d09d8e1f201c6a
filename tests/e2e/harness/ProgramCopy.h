#pragma once

#include "TempFolder.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace e2e {

// A fresh copy of the built program folder in a temporary folder of its own,
// so that runs never share a settings file or a scheme list. The files to copy
// are those that the build lists in `tavrel.files` (only `tavrel` when there
// is no list yet). The temporary folder also holds a scratch folder for the
// test's own files and one folder per program start (HOME, output).
//
// Set E2E_KEEP_TEMP=1 to keep the temporary folders for a look afterwards.
class ProgramCopy {
public:
    static std::filesystem::path builtProgramFolder(); // the build's program folder

    explicit ProgramCopy(const std::filesystem::path &source = builtProgramFolder());
    ~ProgramCopy() = default; // removes the temporary folder
    ProgramCopy(const ProgramCopy &) = delete;
    ProgramCopy &operator=(const ProgramCopy &) = delete;

    const std::filesystem::path &folder() const { return m_folder; } // the copied program folder
    std::filesystem::path executable() const { return m_folder / "tavrel"; }
    std::filesystem::path settingsFile() const { return m_folder / "tavrel.INI"; }
    const std::filesystem::path &scratch() const { return m_scratch; } // outside the program folder
    const std::vector<std::string> &copiedFiles() const { return m_copied; }

    // Paths are relative to folder() unless absolute. Bytes are written and
    // read as they are (no line-end or encoding changes).
    std::filesystem::path path(const std::filesystem::path &file) const;
    void writeFile(const std::filesystem::path &file, const std::string &bytes) const;
    std::string readFile(const std::filesystem::path &file) const; // throws if missing
    bool exists(const std::filesystem::path &file) const;
    void removeFile(const std::filesystem::path &file) const;
    // Every file under folder(), by relative path, with its bytes: compare two
    // of these to prove that nothing was written.
    std::map<std::string, std::string> contents() const;

    // A new empty folder for one program start.
    std::filesystem::path newRunFolder();

private:
    TempFolder m_root{"tavrel-e2e"};
    std::filesystem::path m_folder;
    std::filesystem::path m_scratch;
    std::vector<std::string> m_copied;
    int m_runs = 0;
};

} // namespace e2e

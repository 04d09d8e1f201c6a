#pragma once

#include <filesystem>
#include <string>

namespace e2e {

// A new folder under the system's temporary folder, removed with its
// contents on destruction unless E2E_KEEP_TEMP is set (not "0").
class TempFolder {
public:
    explicit TempFolder(const std::string &prefix);
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::filesystem::path &path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

} // namespace e2e

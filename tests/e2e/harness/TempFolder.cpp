/*
 * Makes a uniquely named folder with mkdtemp and deletes the whole tree when the object dies,
 * unless the environment asks to keep it.
 */
#include "TempFolder.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace e2e {

TempFolder::TempFolder(const std::string &prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    m_path = pattern;
}

TempFolder::~TempFolder()
{
    const char *keep = std::getenv("E2E_KEEP_TEMP");
    if (keep && *keep && std::string(keep) != "0")
        return;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace e2e

/*
 * Builds a private program folder from the files a list names, and gives access to the files in
 * it. The constructor reads the list, checks its paths and copies the entries under the temporary
 * root; the file methods then resolve their argument through path(). The scratch and run folders
 * lie beside the program folder, so what is written there does not show up in contents().
 */
#include "ProgramCopy.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace e2e {

namespace fs = std::filesystem;

namespace {

std::vector<std::string> manifest(const fs::path &source)
{
    std::ifstream in(source / "tavrel.files");
    if (!in)
        return {"tavrel"};
    std::vector<std::string> files;
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (line.empty())
            continue;
        const fs::path relative(line);
        bool leaves = relative.is_absolute();
        // Compared part by part: "data/../x" is refused, while a name such as "a..b" passes.
        for (const auto &part : relative)
            leaves = leaves || part == "..";
        if (leaves)
            throw std::runtime_error("tavrel.files: not a path inside the program folder: " + line);
        files.push_back(line);
    }
    return files;
}

} // namespace

fs::path ProgramCopy::builtProgramFolder()
{
#ifdef TAVREL_PROGRAM_DIR
    return TAVREL_PROGRAM_DIR;
#else
    throw std::logic_error("TAVREL_PROGRAM_DIR is not defined");
#endif
}

ProgramCopy::ProgramCopy(const fs::path &source)
{
    m_folder = m_root.path() / "program";
    m_scratch = m_root.path() / "scratch";
    fs::create_directories(m_folder);
    fs::create_directories(m_scratch);
    for (const std::string &file : manifest(source)) {
        const fs::path from = source / file;
        const fs::path to = m_folder / file;
        if (!fs::exists(from))
            throw std::runtime_error("the program folder lacks " + from.string() + " (is the program built?)");
        fs::create_directories(to.parent_path());
        // With `recursive`, a listed folder is copied with what it holds. Overwriting lets a file
        // be listed again after its folder was copied.
        fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        m_copied.push_back(file);
    }
}

fs::path ProgramCopy::path(const fs::path &file) const
{
    // An absolute path passes through unchanged, so the same methods also work on files in
    // scratch().
    return file.is_absolute() ? file : m_folder / file;
}

void ProgramCopy::writeFile(const fs::path &file, const std::string &bytes) const
{
    const fs::path target = path(file);
    fs::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out << bytes;
    // One check covers a failed open as well, because writing to an unopened stream sets its
    // failure state.
    if (!out)
        throw std::runtime_error("cannot write " + target.string());
}

std::string ProgramCopy::readFile(const fs::path &file) const
{
    const fs::path source = path(file);
    std::ifstream in(source, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + source.string());
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool ProgramCopy::exists(const fs::path &file) const
{
    return fs::exists(path(file));
}

void ProgramCopy::removeFile(const fs::path &file) const
{
    // Removing a file that does not exist is not an error.
    fs::remove(path(file));
}

std::map<std::string, std::string> ProgramCopy::contents() const
{
    std::map<std::string, std::string> result;
    for (const auto &entry : fs::recursive_directory_iterator(m_folder)) {
        // Keys are relative to the program folder, so the maps of two copies in different places
        // can be compared. Folders get no entry, so an added empty folder makes no difference.
        if (entry.is_regular_file())
            result[fs::relative(entry.path(), m_folder).string()] = readFile(entry.path());
    }
    return result;
}

fs::path ProgramCopy::newRunFolder()
{
    // The counter goes up first, so the folders are run-1, run-2 and so on.
    const fs::path run = m_root.path() / ("run-" + std::to_string(++m_runs));
    fs::create_directories(run);
    return run;
}

} // namespace e2e

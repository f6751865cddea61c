/*
 * Resolves asset names to full paths, reads whole files and writes files into place. The readers
 * go through fullPathForFilename(), which tries the search paths in order and then the asset root,
 * touching the disk on each call, so changed paths apply from the next lookup. The writable
 * directory is worked out separately by writableDirectory(); getWritablePath() also creates it.
 */
#include "engine/files/FileUtils.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.hpp"
#include "engine/base/Trace.hpp"
#include "engine/files/AtomicFile.hpp"

namespace zv {

namespace {

// An empty directory gives the bare name, which the system then resolves against the current
// directory.
std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + '/' + name;
}

// The error_code overload does not throw: a missing or unreadable path simply counts as no file,
// and so does a directory.
bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Leaves an empty string empty; adding a slash would turn it into the filesystem root.
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// A HOME that is unset or relative is passed over for the password database. Empty when neither
// gives an absolute path.
std::string homeDirectory() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
    return {};
}

// An empty file gives an empty container, while nullopt means the file could not be opened or
// read.
template <typename Container>
std::optional<Container> readWhole(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return std::nullopt;
    Container out;
    char buffer[16384];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) out.insert(out.end(), buffer, buffer + n);
    // fread returns 0 both at the end and on an error; ferror tells them apart, so a partly read
    // file is not returned as complete.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return out;
}

}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils files;
    return files;
}

void FileUtils::setAssetRoot(std::string root) { m_assetRoot = std::move(root); }

void FileUtils::setSearchPaths(std::vector<std::string> paths) { m_searchPaths = std::move(paths); }

// Checks whole segments between slashes: "a/../b" splits into "a", ".." and "b" and is refused,
// while "a..b" is one segment and passes.
bool FileUtils::isSafeRelativeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        // Steps past the slash. After the last segment, end is name.size(), so start becomes one
        // more than that and the loop stops.
        start = end + 1;
    }
    return true;
}

// With root "/pkg" and search path "hd", "a.png" is tried as "/pkg/hd/a.png" and then as
// "/pkg/a.png". An absolute search path is used without the root.
std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty() || name.find('\0') != std::string::npos) return {};
    if (name.front() == '/') return isRegularFile(name) ? name : std::string();
    if (!isSafeRelativeName(name)) {
        log("FILES: %s: name leaves the search paths, ignored", name.c_str());
        return {};
    }
    for (const std::string& searchPath : m_searchPaths) {
        const std::string dir = !searchPath.empty() && searchPath.front() == '/' ? searchPath : joinPath(m_assetRoot, searchPath);
        std::string candidate = joinPath(dir, name);
        if (isRegularFile(candidate)) return candidate;
    }
    std::string candidate = joinPath(m_assetRoot, name);
    return isRegularFile(candidate) ? candidate : std::string();
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

std::optional<std::vector<uint8_t>> FileUtils::getData(const std::string& name) const {
    const std::string path = fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    return readWhole<std::vector<uint8_t>>(path);
}

std::optional<std::string> FileUtils::getString(const std::string& name) const {
    const std::string path = fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    return readWhole<std::string>(path);
}

// Order of choice: the path that was set, the XDG variable, the home directory, and the current
// directory when none of them is available.
std::string FileUtils::writableDirectory() const {
    if (!m_writablePath.empty()) return withSlash(m_writablePath);
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return withSlash(xdg) + "zorvelle/";
    const std::string home = homeDirectory();
    if (!home.empty()) return withSlash(home) + ".local/share/zorvelle/";
    return "./";
}

std::string FileUtils::getWritablePath() const {
    std::string dir = writableDirectory();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // A failure is only logged and the path is still returned, so a later write there reports its
    // own error.
    if (ec) log("FILES: %s: cannot create the writable directory (%s)", dir.c_str(), ec.message().c_str());
    return dir;
}

void FileUtils::setWritablePath(std::string directory) { m_writablePath = std::move(directory); }

// Does not create missing directories; getWritablePath() does that for the writable one. The trace
// event is emitted only after the replacement succeeded.
bool FileUtils::writeFileAtomically(const std::string& fullPath, const std::vector<uint8_t>& bytes) const {
    std::string error;
    if (!replaceFileAtomically(fullPath, bytes.data(), bytes.size(), &error)) {
        log("FILES: %s: cannot write (%s)", fullPath.c_str(), error.c_str());
        return false;
    }
    // Relative to the writable directory, so traces of runs on different machines compare equal.
    const std::string dir = writableDirectory();
    // With the writable directory "/d/", "/d/a.bin" is shown as "a.bin"; a path outside it is
    // shown in full.
    std::string shown = fullPath.compare(0, dir.size(), dir) == 0 ? fullPath.substr(dir.size()) : fullPath;
    Trace::instance().emit("file", {{"name", std::string_view(shown)}, {"bytes", TraceValue(static_cast<int64_t>(bytes.size()))}});
    return true;
}

}  // namespace zv

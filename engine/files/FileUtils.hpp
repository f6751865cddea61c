#pragma once
// Asset lookup (a root plus ordered search paths) and the writable directory.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zv {

/// Finds asset files by name and owns the writable directory. Relative names never leave the
/// search paths: an empty name, or one with a ".." segment or a NUL byte, matches nothing.
/// Absolute names are the game's own paths (the writable directory, a mounted package) and are
/// taken as they are.
class FileUtils {
public:
    static FileUtils& instance();

    /// The asset package root that relative search paths are resolved against.
    void setAssetRoot(std::string root);
    [[nodiscard]] const std::string& assetRoot() const { return m_assetRoot; }
    /// Replaces the ordered search paths (relative to the root, or absolute).
    void setSearchPaths(std::vector<std::string> paths);
    [[nodiscard]] const std::vector<std::string>& searchPaths() const { return m_searchPaths; }

    /// The full path of the first match of `name` in the search paths (then the root itself);
    /// an absolute existing path is returned as is; empty when nothing matches.
    [[nodiscard]] std::string fullPathForFilename(const std::string& name) const;
    [[nodiscard]] bool isFileExist(const std::string& name) const;
    /// The file's bytes (name resolved as above), or nothing when it cannot be read.
    [[nodiscard]] std::optional<std::vector<uint8_t>> getData(const std::string& name) const;
    [[nodiscard]] std::optional<std::string> getString(const std::string& name) const;

    /// Where the game may write (store file, photos); ends with '/'. Created on demand.
    /// Unless set, the per-user data folder: $XDG_DATA_HOME/zorvelle/ or ~/.local/share/zorvelle/.
    [[nodiscard]] std::string getWritablePath() const;
    /// Overrides the writable directory (headless runs pass one on the command line);
    /// an empty string returns to the per-user default.
    void setWritablePath(std::string directory);
    /// Writes `bytes` to `fullPath` atomically (temporary file + fsync + rename); false on
    /// failure, in which case the old file, if any, is untouched. Reports `file` {name, bytes}.
    bool writeFileAtomically(const std::string& fullPath, const std::vector<uint8_t>& bytes) const;

    /// Whether `name` is a name the game may look up: relative, no "..", no NUL.
    [[nodiscard]] static bool isSafeRelativeName(const std::string& name);

private:
    FileUtils() = default;
    [[nodiscard]] std::string writableDirectory() const;  // without creating it

    std::string m_assetRoot;
    std::vector<std::string> m_searchPaths;
    std::string m_writablePath;
};

}  // namespace zv

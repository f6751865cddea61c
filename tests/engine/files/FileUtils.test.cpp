/*
 * Checks file lookup, reading and writing through the shared FileUtils instance, using a throwaway
 * directory as the asset root. Tests lay out files with put() and build the expected full paths
 * with path(), so a lookup is judged by the exact file it picked. The instance outlives each test,
 * so the fixture saves its asset root and search paths first and restores them afterwards. The
 * write tests look at the disk itself, and at the trace events a write leaves behind.
 */
#include "engine/files/FileUtils.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.hpp"
#include "engine/base/Trace.hpp"

namespace zv {
namespace {

namespace fs = std::filesystem;

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zv-files-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a mutable buffer, and pattern holds the
        // real directory name only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        // Both settings must be read before the first setter runs, or TearDown would restore the
        // temporary directory instead of the earlier root.
        m_savedRoot = files().assetRoot();
        m_savedPaths = files().searchPaths();
        files().setAssetRoot(m_dir.string());
        setLogToStderr(false);
    }
    void TearDown() override {
        files().setAssetRoot(m_savedRoot);
        files().setSearchPaths(m_savedPaths);
        files().setWritablePath("");
        setLogToStderr(true);
        fs::remove_all(m_dir);
    }
    static FileUtils& files() { return FileUtils::instance(); }
    // Parent directories are made on demand, so tests can name nested files directly. The
    // temporary stream closes at the end of its statement, so the content is on disk before any
    // lookup.
    void put(const std::string& relative, const std::string& content) {
        fs::create_directories((m_dir / relative).parent_path());
        std::ofstream(m_dir / relative, std::ios::binary) << content;
    }
    std::string path(const std::string& relative) const { return (m_dir / relative).string(); }

    fs::path m_dir;
    std::string m_savedRoot;
    std::vector<std::string> m_savedPaths;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderThenTheRoot) {
    // both.png exists under both search paths, so only their order can decide the result. The
    // other files exist in one place each.
    put("Ombrel/both.png", "ombrel");
    put("MP3/both.png", "mp3");
    put("MP3/tap.mp3", "tap");
    put("root.txt", "root");
    put("Ombrel/sub/deep.plist", "deep");
    files().setSearchPaths({"Ombrel", "MP3"});

    struct Case { const char* name; std::string expected; };
    const Case cases[] = {
        {"both.png", path("Ombrel/both.png")},   // first search path wins
        {"tap.mp3", path("MP3/tap.mp3")},        // falls through to the second
        {"root.txt", path("root.txt")},          // then the root itself
        {"sub/deep.plist", path("Ombrel/sub/deep.plist")},
        {"absent.png", ""},
        {"", ""},
        {"Ombrel", ""},                          // a directory is not a file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files().fullPathForFilename(c.name), c.expected);
        EXPECT_EQ(files().isFileExist(c.name), !c.expected.empty());
    }

    // Swapping the order must change the answer for a name that was already looked up; a result
    // remembered from the first order would still point into Ombrel.
    files().setSearchPaths({"MP3", "Ombrel"});
    EXPECT_EQ(files().fullPathForFilename("both.png"), path("MP3/both.png"));
}

TEST_F(FileUtilsTest, AbsoluteSearchPathAndAbsoluteNames) {
    put("mounted/main.obb.png", "x");
    // With a root that does not exist, the file can be found only if the absolute search path is
    // used as it stands, not appended to the root.
    files().setAssetRoot("/nonexistent-root");
    files().setSearchPaths({path("mounted")});
    EXPECT_EQ(files().fullPathForFilename("main.obb.png"), path("mounted/main.obb.png"));
    EXPECT_EQ(files().fullPathForFilename(path("mounted/main.obb.png")), path("mounted/main.obb.png"));
    EXPECT_EQ(files().fullPathForFilename(path("mounted/none.png")), "");
}

TEST_F(FileUtilsTest, NamesCannotClimbOutOfTheSearchPaths) {
    // The secret sits one level above Ombrel, so "../secret.txt" joined to that search path would
    // reach a real file. The empty results below therefore come from refusing the name, not from a
    // missing file.
    put("secret.txt", "secret");
    put("Ombrel/inner/x.png", "x");
    files().setSearchPaths({"Ombrel"});
    for (const char* name : {"../secret.txt", "inner/../../secret.txt", "..", "inner/..", "./../secret.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(files().fullPathForFilename(name), "");
        EXPECT_FALSE(files().getData(name).has_value());
    }
    // The explicit length keeps the NUL inside the name; built from the bare literal, the string
    // would end at "x.png".
    EXPECT_EQ(files().fullPathForFilename(std::string("x.png\0../secret.txt", 20)), "");
    // Dots inside a segment are ordinary names.
    put("Ombrel/..hidden..png", "ok");
    EXPECT_EQ(files().fullPathForFilename("..hidden..png"), path("Ombrel/..hidden..png"));
}

TEST_F(FileUtilsTest, ReadsBytesAndText) {
    // A NUL, a byte above 127 and a newline show up reading that stops early or translates
    // characters. The length is given because the literal would otherwise end after the "a".
    const std::string binary("a\0b\xff\n", 5);
    put("MP3/blob.bin", binary);
    put("MP3/empty.txt", "");
    files().setSearchPaths({"MP3"});
    const auto data = files().getData("blob.bin");
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(std::string(data->begin(), data->end()), binary);
    EXPECT_EQ(files().getString("blob.bin"), binary);
    // An empty file still yields a value, an empty string; only an absent file yields no value.
    EXPECT_EQ(files().getString("empty.txt"), std::string());
    EXPECT_FALSE(files().getData("absent.bin").has_value());
    EXPECT_FALSE(files().getString("absent.bin").has_value());
}

TEST_F(FileUtilsTest, WritablePathIsCreatedAndEndsWithSlash) {
    files().setWritablePath(path("w/nested"));
    EXPECT_EQ(files().getWritablePath(), path("w/nested") + "/");
    EXPECT_TRUE(fs::is_directory(path("w/nested")));
}

TEST_F(FileUtilsTest, DefaultWritablePathFollowsXdgThenHome) {
    files().setWritablePath("");
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    // The values are copied because later setenv calls may invalidate what getenv returned. The
    // old pointers then serve only to tell "was set" from "was not set".
    const std::string xdg = savedXdg ? savedXdg : "", home = savedHome ? savedHome : "";

    setenv("XDG_DATA_HOME", path("xdg").c_str(), 1);
    EXPECT_EQ(files().getWritablePath(), path("xdg") + "/zorvelle/");
    setenv("XDG_DATA_HOME", "relative/is/ignored", 1);
    // HOME is redirected too, since the lookup creates the directory it returns and would
    // otherwise do so in the real home.
    setenv("HOME", path("home").c_str(), 1);
    EXPECT_EQ(files().getWritablePath(), path("home") + "/.local/share/zorvelle/");
    EXPECT_TRUE(fs::is_directory(path("home/.local/share/zorvelle")));

    savedXdg ? setenv("XDG_DATA_HOME", xdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    savedHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
}

TEST_F(FileUtilsTest, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
    files().setWritablePath(path("w"));
    const std::string target = files().getWritablePath() + "Image_Save.png";
    Trace::instance().clear();
    ASSERT_TRUE(files().writeFileAtomically(target, {'o', 'l', 'd', ' ', 'l', 'o', 'n', 'g'}));
    // The second content is shorter on purpose: written over the old bytes in place, it would
    // leave "new long".
    ASSERT_TRUE(files().writeFileAtomically(target, {'n', 'e', 'w'}));
    std::ifstream in(target, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(path("w"))) ++entries;
    EXPECT_EQ(entries, 1u);

    ASSERT_EQ(Trace::instance().count("file"), 2u);
    const TraceEvent* last = Trace::instance().last("file");
    EXPECT_EQ(last->str("name"), "Image_Save.png");
    EXPECT_EQ(last->num("bytes"), 3.0);
}

TEST_F(FileUtilsTest, FailedAtomicWriteKeepsTheOldFile) {
    EXPECT_FALSE(files().writeFileAtomically(path("no/such/dir/file"), {'x'}));
    EXPECT_FALSE(fs::exists(path("no")));

    // A read-only directory refuses the temporary file; the old content stays.
    put("ro/keep.txt", "keep");
    chmod(path("ro").c_str(), 0555);
    const bool writable = access(path("ro").c_str(), W_OK) == 0;  // root ignores the mode
    if (!writable) {
        EXPECT_FALSE(files().writeFileAtomically(path("ro/keep.txt"), {'x'}));
        EXPECT_EQ(files().getString(path("ro/keep.txt")), "keep");
    }
    // Write permission must come back before TearDown, because removing keep.txt needs a writable
    // directory.
    chmod(path("ro").c_str(), 0755);
    EXPECT_FALSE(files().writeFileAtomically(path("ro") + "/", {'x'}));
}

}  // namespace
}  // namespace zv

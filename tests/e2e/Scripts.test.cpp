// Plays every script of this folder through the runner executable (headless, fresh data folder,
// its own first-line options as the tour takes them) and reads back the trace.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// POSIX leaves it to the program to declare this variable. It is handed to the child so that the
// runner gets the same environment as the test.
extern char** environ;
namespace fs = std::filesystem;

namespace {
// Directory order is unspecified, so the names are sorted to keep the order of the tests stable.
// Files with another extension are passed over.
std::vector<std::string> scripts() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(ZV_E2E_DIR))
        if (entry.path().extension() == ".script") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// What a script that plays levels must leave behind: the unlocks it stores and the scene it ends on.
struct Promise {
    // May be empty: "13-decoration" stores no unlock that is checked, but still has to end on its
    // scene.
    std::vector<int> unlocks;
    const char* lastScene;
};
// The table is built on the first call and shared from then on. A script that is not listed here
// only has to run to a successful end and enter some scene.
const std::map<std::string, Promise>& promises() {
    static const std::map<std::string, Promise> table = {
        {"10-farewell", {{39}, "IntroductionScreen"}},
        {"11-house-entry", {{40}, "IntroductionScreen"}},
        {"12-ring-won", {{41}, "IntroductionScreen"}},
        {"13-decoration", {{}, "Prank_view"}},
        {"14-prank-won", {{42}, "LevelScreen3"}},
        {"15-whole-game", {{39, 40, 41, 42}, "LevelScreen3"}},
    };
    return table;
}

// Returns the child's exit code, or -1 if it could not be started or waited for, or was ended by a
// signal. Success is therefore exactly 0.
int spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
#ifdef ZV_RUNNER_EMULATOR
    // A cross-built runner does not start by itself: through the emulator this test runs under.
    std::string emulator = ZV_RUNNER_EMULATOR;
    // The first entry is the program that gets started, so the emulator goes in front and the
    // runner's path becomes its argument.
    argv.push_back(emulator.data());
#endif
    // The argument array holds plain char pointers into args, so args must outlive the call. The
    // null pointer added after the loop marks the end of the list.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so the first entry must be a usable path. It returns an
    // error number directly, and 0 on success.
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The runner options of the script's "#!" line.
std::vector<std::string> ownOptions(const fs::path& script) {
    std::ifstream in(script);
    std::string first;
    std::getline(in, first);
    std::vector<std::string> words;
    // A script without such a line, or one that can't be opened, adds no options.
    if (first.rfind("#!", 0) != 0) return words;
    std::istringstream line(first.substr(2));
    // Words are split at white space and quotes have no meaning, so an option value can't contain
    // a space.
    for (std::string w; line >> w;) words.push_back(w);
    return words;
}

class ScriptTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // Process id and script name together keep tests that run at the same time out of each
        // other's folders.
        m_dir = fs::temp_directory_path() / ("zv-e2e-" + std::to_string(::getpid()) + "-" + GetParam());
        // An id can come round again, so leftovers of an earlier process are cleared; old data
        // would spoil the fresh start.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "data");
        fs::create_directories(m_dir / "shots");
    }
    void TearDown() override {
        // After a failure the folder stays, so that its trace and pictures can be looked at.
        if (!HasFailure()) fs::remove_all(m_dir);
    }

    int play() {
        const fs::path script = fs::path(ZV_E2E_DIR) / (GetParam() + ".script");
        std::vector<std::string> args = {ZV_RUNNER,       "--headless", "--assets", ZV_PACKAGE_DIR,
                                         "--script",      script.string(), "--data", (m_dir / "data").string(),
                                         "--shots",       (m_dir / "shots").string(), "--trace",
                                         trace().string()};
        // The script's own options come after the standard ones.
        for (const std::string& option : ownOptions(script)) args.push_back(option);
        return spawn(args);
    }
    [[nodiscard]] fs::path trace() const { return m_dir / "trace.jsonl"; }

    /// Trace lines of one kind.
    [[nodiscard]] std::vector<std::string> events(const std::string& kind) const {
        // Lines are matched as text and not parsed, so this depends on the exact spacing the
        // runner writes after the colon. A missing trace gives an empty list.
        std::vector<std::string> lines;
        std::ifstream in(trace());
        for (std::string line; std::getline(in, line);)
            if (line.find("\"ev\": \"" + kind + "\"") != std::string::npos) lines.push_back(line);
        return lines;
    }
    fs::path m_dir;
};
}  // namespace

TEST_P(ScriptTest, PlaysToItsEndAndKeepsItsPromise) {
    // Without the asset folder the script can't be played, so the test is skipped and not failed.
    if (!fs::exists(fs::path(ZV_PACKAGE_DIR) / "Ombrel")) GTEST_SKIP() << "asset package not built";
    ASSERT_EQ(play(), 0) << "see " << m_dir;
    const std::vector<std::string> scenes = events("scene");
    // back() on an empty vector is undefined, so this has to stop the test first.
    ASSERT_FALSE(scenes.empty());

    const auto found = promises().find(GetParam());
    if (found == promises().end()) return;
    const Promise& promise = found->second;
    EXPECT_NE(scenes.back().find(std::string("\"name\": \"") + promise.lastScene + "\""), std::string::npos)
        << scenes.back();
    const std::vector<std::string> stores = events("store");
    // The unlocks may be stored in any order and among other writes, but key and value must stand
    // on the same trace line.
    for (int level : promise.unlocks) {
        const std::string key = "\"key\": \"Level_" + std::to_string(level) + "_Unlocked\"";
        const bool stored = std::any_of(stores.begin(), stores.end(), [&](const std::string& line) {
            return line.find(key) != std::string::npos && line.find("\"value\": true") != std::string::npos;
        });
        EXPECT_TRUE(stored) << "Level_" << level << "_Unlocked";
    }
}

// The folder is read when the tests are registered, before any of them runs. GoogleTest allows
// only letters, digits and underscores in these names, so "10-farewell" becomes "10_farewell"; two
// names that turn out equal would clash.
INSTANTIATE_TEST_SUITE_P(E2e, ScriptTest, ::testing::ValuesIn(scripts()),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

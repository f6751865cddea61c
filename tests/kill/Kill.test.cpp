// The runner, started as a child on the whole game (unlocks, rewards, the skeleton-data cache's
// index, the photos), is killed with SIGKILL at seeded random moments. After each kill the store
// file must load and hold every value of the last flush the child reported before it died (or
// of the flush it was in the middle of reporting), and a launch removes what killed photo writes
// left behind. ZV_KILLS sets the number of kills (the long run: ZV_KILLS=1000).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>
#include <variant>

#include "engine/storage/UserDefault.hpp"

extern char** environ;

namespace fs = std::filesystem;
using Value = zv::UserDefault::Value;
using Entries = std::map<std::string, Value>;

namespace {

const char* kScript = ZV_SOURCE_DIR "/tests/e2e/15-whole-game.script";

std::vector<uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The store as the file holds it; nothing when it is absent.
std::optional<Entries> storeOnDisk(const fs::path& dir, std::string& error) {
    const fs::path file = dir / zv::UserDefault::kFileName;
    if (!fs::exists(file)) return Entries{};
    return zv::UserDefault::decode(readBytes(file), &error);
}

std::optional<Value> valueOf(const nlohmann::json& event) {
    const std::string type = event.value("type", "");
    const nlohmann::json& v = event["value"];
    if (type == "bool") return Value(v.get<bool>());
    if (type == "int") return Value(v.get<int>());
    if (type == "float") return Value(static_cast<float>(v.get<double>()));
    if (type == "string") return Value(v.get<std::string>());
    return std::nullopt;
}

bool same(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a)) {
        const float g = std::get<float>(b);
        return (std::isnan(*f) && std::isnan(g)) || std::fabs(*f - g) <= 1e-5f * std::max(1.0f, std::fabs(*f));
    }
    return a == b;
}

std::string show(const Value& v) {
    return std::visit(
        [](const auto& x) -> std::string {
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, std::string>) return "\"" + x + "\"";
            else return std::to_string(x);
        },
        v);
}

// What the trace says the child flushed: the entries of its last reported flush, and those of
// all it had set when it died (a flush may have reached the disk before its report did).
struct Flushed {
    Entries lastFlush;
    Entries whenKilled;
    size_t lines = 0;
};

Flushed replay(const fs::path& trace, const Entries& before) {
    Flushed out{before, before, 0};
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_discarded()) break;  // the last line, cut by the kill
        ++out.lines;
        const std::string kind = event.value("ev", "");
        if (kind == "store") {
            if (const auto v = valueOf(event)) out.whenKilled[event.value("key", "")] = *v;
        } else if (kind == "flush" && event.value("ok", false)) {
            out.lastFlush = out.whenKilled;
        }
    }
    return out;
}

pid_t startRunner(const fs::path& data, const fs::path& trace) {
    const std::vector<std::string> args = {ZV_RUNNER, "--headless", "--data", data.string(), "--script", kScript,
                                           "--seed", "1", "--trace", trace.string()};
    std::vector<char*> argv;
#ifdef ZV_RUNNER_EMULATOR
    // A cross-built runner does not start by itself: through the emulator this test runs under.
    std::string emulator = ZV_RUNNER_EMULATOR;
    argv.push_back(emulator.data());
#endif
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return failed ? -1 : pid;
}

// Waits up to `limit` for the child; true when it ended by itself.
bool waitFor(pid_t pid, std::chrono::microseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        if (waitpid(pid, &status, WNOHANG) == pid) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return false;
}

size_t killCount() {
    const char* text = std::getenv("ZV_KILLS");
    const long n = text ? std::strtol(text, nullptr, 10) : 0;
#ifdef ZV_KILLS_DEFAULT
    constexpr size_t kDefault = ZV_KILLS_DEFAULT;
#else
    constexpr size_t kDefault = 20;
#endif
    return n > 0 ? static_cast<size_t>(n) : kDefault;
}

}  // namespace

TEST(Kill, TheStoreHoldsEveryFlushedValueAfterEachKill) {
    const fs::path dir = fs::temp_directory_path() / ("zv-kill-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");

    // How long a whole run takes here: the kills fall anywhere inside it.
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = startRunner(dir / "data", dir / "trace.jsonl");
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(waitFor(pid, std::chrono::minutes(10)));
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
    fs::remove_all(dir / "data");
    fs::create_directories(dir / "data");

    std::mt19937_64 rng(20261225);
    size_t killed = 0, endedByThemselves = 0, flushesChecked = 0;
    bool leftoverPlanted = false;
    for (size_t round = 0; round < killCount(); ++round) {
        SCOPED_TRACE("kill " + std::to_string(round));
        std::string error;
        const std::optional<Entries> before = storeOnDisk(dir / "data", error);
        ASSERT_TRUE(before) << error;
        // Now and then a fresh start, so that first launches are killed too.
        if (round % 8 == 0) {
            fs::remove_all(dir / "data");
            fs::create_directories(dir / "data");
        }
        if (round % 5 == 2) {
            std::ofstream(dir / "data" / "Image_Save.png.tmp-77777-0") << "a photo cut short";
            leftoverPlanted = true;
        }
        const Entries start = round % 8 == 0 ? Entries{} : *before;

        const fs::path trace = dir / "trace.jsonl";
        fs::remove(trace);
        pid = startRunner(dir / "data", trace);
        ASSERT_GT(pid, 0);
        // Within the first 80 % of a run, so that most rounds end in a kill (runs vary in length).
        const auto delay = std::chrono::microseconds(
            std::uniform_int_distribution<int64_t>(0, static_cast<int64_t>(whole.count()) * 4 / 5)(rng));
        if (waitFor(pid, delay)) {
            ++endedByThemselves;
        } else {
            ::kill(pid, SIGKILL);
            int status = 0;
            waitpid(pid, &status, 0);
            ++killed;
        }

        const Flushed flushed = replay(trace, start);
        const std::optional<Entries> after = storeOnDisk(dir / "data", error);
        ASSERT_TRUE(after) << "the store no longer loads: " << error;
        for (const auto& [key, value] : flushed.lastFlush) {
            const auto found = after->find(key);
            ASSERT_NE(found, after->end()) << "lost \"" << key << "\" = " << show(value);
            const auto later = flushed.whenKilled.find(key);
            EXPECT_TRUE(same(found->second, value) || (later != flushed.whenKilled.end() && same(found->second, later->second)))
                << "\"" << key << "\" holds " << show(found->second) << ", flushed " << show(value);
            ++flushesChecked;
        }
        for (const auto& entry : fs::directory_iterator(dir / "data"))
            EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
        // The store loads at launch, before the first trace line: a run that wrote one has tidied.
        if (leftoverPlanted && flushed.lines > 0) {
            EXPECT_FALSE(fs::exists(dir / "data" / "Image_Save.png.tmp-77777-0"));
            leftoverPlanted = false;
        }
    }
    // A last launch after all the kills removes every leftover of a write killed midway.
    pid = startRunner(dir / "data", dir / "trace.jsonl");
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(waitFor(pid, std::chrono::minutes(10)));
    for (const auto& entry : fs::directory_iterator(dir / "data"))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    std::printf("kills: %zu killed, %zu ended by themselves, %zu flushed values checked, whole run %.1f s\n", killed,
                endedByThemselves, flushesChecked, whole.count() / 1e6);
    fs::remove_all(dir);
}

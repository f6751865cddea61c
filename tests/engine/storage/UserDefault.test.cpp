/*
 * Tests the persistent key-value store: typed values, conversion between types, damaged files,
 * atomic writes and flushes deferred to the end of a frame. The store is one shared instance, so
 * the fixture points it at a new temporary directory for each test and catches its log lines. Most
 * tests set values, flush, and then reload, which drops the values in memory so that the getters
 * show what reached the disk. Trace events and the file's inode reveal when a write took place,
 * and forked children that kill themselves show what survives a sudden end.
 */
#include "engine/storage/UserDefault.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/base/Log.hpp"
#include "engine/base/RefCounted.hpp"
#include "engine/base/Trace.hpp"

namespace zv {
namespace {

namespace fs = std::filesystem;

// Returns 0 when the file cannot be examined, so a missing file compares unequal to a written one.
ino_t stat_inode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zv-store-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs a writable string, and the same
        // buffer then holds the final path.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        setLogToStderr(false);
        // The sink captures this fixture and is therefore removed in TearDown, before the object
        // dies. It is installed ahead of setDirectory so that anything logged there is caught as
        // well.
        setLogSink([this](const std::string& line) { m_logs.push_back(line); });
        store().setDirectory(m_dir.string());
        // Cleared last, so events from the setup do not enter the counts a test makes.
        Trace::instance().clear();
    }
    void TearDown() override {
        setLogSink(nullptr);
        setLogToStderr(true);
        fs::remove_all(m_dir);
    }
    static UserDefault& store() { return UserDefault::instance(); }
    std::vector<uint8_t> fileBytes() const {
        std::ifstream in(store().storePath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void writeFile(const std::vector<uint8_t>& bytes) const {
        std::ofstream out(store().storePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    size_t countFiles(const std::string& prefix) const {
        size_t n = 0;
        // Adds 1 for each name that starts with the prefix, as the comparison turns into 0 or 1.
        for (const auto& e : fs::directory_iterator(m_dir)) n += e.path().filename().string().rfind(prefix, 0) == 0;
        return n;
    }

    fs::path m_dir;
    std::vector<std::string> m_logs;
};

TEST_F(UserDefaultTest, EveryTypeSurvivesFlushAndReload) {
    store().setBoolForKey("Ismultifirst", true);
    // The smallest int, written as a subtraction because 2147483648 does not fit an int literal.
    store().setIntegerForKey("Level_39_Unlocked", -2147483647 - 1);
    store().setFloatForKey("volume", 0.3f);
    // The smallest positive float: any rounding on the way to disk and back would turn it into 0.
    // The comparisons below are exact for the same reason.
    store().setFloatForKey("tiny", std::numeric_limits<float>::denorm_min());
    store().setStringForKey("TempItem", "VideoWatchToSkipLevel");
    store().setStringForKey("empty", "");
    ASSERT_TRUE(store().flush());
    // Without the reload the getters could answer from memory and the file would go untested.
    store().reload();

    EXPECT_TRUE(store().getBoolForKey("Ismultifirst"));
    EXPECT_EQ(store().getIntegerForKey("Level_39_Unlocked"), -2147483647 - 1);
    EXPECT_EQ(store().getFloatForKey("volume"), 0.3f);
    EXPECT_EQ(store().getFloatForKey("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store().getStringForKey("TempItem"), "VideoWatchToSkipLevel");
    EXPECT_EQ(store().getStringForKey("empty", "fallback"), "");
}

TEST_F(UserDefaultTest, AbsentKeysGiveTheDefaults) {
    EXPECT_FALSE(store().getBoolForKey("never"));
    EXPECT_EQ(store().getIntegerForKey("never"), 0);
    EXPECT_EQ(store().getFloatForKey("never"), 0.0f);
    EXPECT_EQ(store().getStringForKey("never"), "");
    EXPECT_TRUE(store().getBoolForKey("never", true));
    EXPECT_EQ(store().getIntegerForKey("never", 7), 7);
    EXPECT_EQ(store().getStringForKey("never", "x"), "x");
    EXPECT_FALSE(fs::exists(store().storePath()));  // reading writes nothing
}

TEST_F(UserDefaultTest, UnflushedWritesAreLostOnReloadFlushedOnesAreNot) {
    store().setIntegerForKey("a", 1);
    store().flush();
    store().setIntegerForKey("a", 2);
    store().setIntegerForKey("b", 3);
    // Goes back to the flushed state: "a" returns to 1, and "b", which never reached the file, is
    // absent again.
    store().reload();
    EXPECT_EQ(store().getIntegerForKey("a"), 1);
    EXPECT_EQ(store().getIntegerForKey("b", -1), -1);
}

TEST_F(UserDefaultTest, TypeMismatchRule) {
    store().setBoolForKey("bool", true);
    store().setIntegerForKey("int", 5);
    store().setFloatForKey("float", -2.75f);
    store().setFloatForKey("huge", 1e20f);
    store().setFloatForKey("nan", std::nanf(""));
    store().setStringForKey("string", "12");

    // Numbers read each other; strings and numbers never do (the default comes back).
    EXPECT_EQ(store().getIntegerForKey("bool"), 1);
    EXPECT_EQ(store().getFloatForKey("bool"), 1.0f);
    EXPECT_TRUE(store().getBoolForKey("int"));
    EXPECT_EQ(store().getFloatForKey("int"), 5.0f);
    // Conversion cuts toward zero: -2.75 gives -2, where rounding down would give -3.
    EXPECT_EQ(store().getIntegerForKey("float"), -2);
    EXPECT_TRUE(store().getBoolForKey("float"));
    // 1e20 does not fit an int and is clamped to the largest one; a plain cast would be undefined
    // behaviour.
    EXPECT_EQ(store().getIntegerForKey("huge"), std::numeric_limits<int>::max());
    // NaN has no integer value at all, so the caller's default comes back instead of a clamped
    // number.
    EXPECT_EQ(store().getIntegerForKey("nan", 9), 9);
    EXPECT_EQ(store().getStringForKey("int", "d"), "d");
    // The text "12" is not parsed, although it looks like a number.
    EXPECT_EQ(store().getIntegerForKey("string", -1), -1);
    EXPECT_FALSE(store().getBoolForKey("string"));

    // A set of another type replaces the type.
    store().setStringForKey("int", "now text");
    EXPECT_EQ(store().getIntegerForKey("int", -1), -1);
    EXPECT_EQ(store().getStringForKey("int"), "now text");
}

TEST_F(UserDefaultTest, OddBytesInKeysAndValues) {
    // The strings with a nul byte are built with an explicit length, 7 and 9, since a plain
    // literal would end at the nul. Each key is different, so no pair overwrites another.
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"line\nbreak", "value\r\nwith\nnewlines"},
        {"quote\"d", "'single' \"double\" \\back"},
        {"विवाह_स्तर", "गृह प्रवेश"},
        {std::string("nul\0key", 7), std::string("nul\0value", 9)},
        {"", "empty key"},
        {"\xff\xfe", "\x80 not utf-8"},
    };
    for (const auto& [k, v] : pairs) store().setStringForKey(k, v);
    ASSERT_TRUE(store().flush());
    store().reload();
    for (const auto& [k, v] : pairs) EXPECT_EQ(store().getStringForKey(k), v);

    // The newest store event belongs to the last pair set; its value must hold the raw bytes, even
    // though they are not valid UTF-8.
    const TraceEvent* last = Trace::instance().last("store");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->str("value"), "\x80 not utf-8");
}

TEST_F(UserDefaultTest, StoreFileCutAtEveryOffsetLoadsWholeOrEmpty) {
    store().setBoolForKey("Level_39_Unlocked", true);
    store().setIntegerForKey("count", 42);
    store().setFloatForKey("f", 1.5f);
    store().setStringForKey("name", "गृह");
    ASSERT_TRUE(store().flush());
    const std::vector<uint8_t> whole = fileBytes();
    // Makes sure the loop below has a real file to cut, not a near-empty one.
    ASSERT_GT(whole.size(), 20u);

    // Cuts run from 0 bytes to one byte short of the full size. Even the empty file counts as
    // damaged, and no cut may load only some of the keys.
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        writeFile({whole.begin(), whole.begin() + static_cast<ptrdiff_t>(cut)});
        store().reload();
        // Every key is gone, none has a made-up value.
        EXPECT_FALSE(store().getBoolForKey("Level_39_Unlocked"));
        EXPECT_EQ(store().getIntegerForKey("count"), 0);
        EXPECT_EQ(store().getFloatForKey("f"), 0.0f);
        EXPECT_EQ(store().getStringForKey("name"), "");
        EXPECT_FALSE(fs::exists(store().storePath()));  // set aside
    }
    // Each damaged file gets a number of its own, starting at 1, so a later one does not overwrite
    // an earlier one.
    EXPECT_EQ(countFiles("UserDefault.store.corrupt-"), whole.size());
    EXPECT_TRUE(fs::exists(store().storePath() + ".corrupt-1"));

    // The complete file loads after all those failures, so nothing of the damaged state sticks to
    // the store.
    writeFile(whole);
    store().reload();
    EXPECT_EQ(store().getIntegerForKey("count"), 42);
}

TEST_F(UserDefaultTest, FlippedBitsAndForeignFilesAreSetAsideWithALogLine) {
    store().setIntegerForKey("count", 42);
    store().setStringForKey("name", "abc");
    ASSERT_TRUE(store().flush());
    const std::vector<uint8_t> whole = fileBytes();

    std::vector<std::vector<uint8_t>> damaged;
    for (size_t at = 0; at < whole.size(); ++at) {
        std::vector<uint8_t> copy = whole;
        // Flips one bit per copy, in each byte in turn, so a change anywhere in the file has to be
        // noticed.
        copy[at] ^= 0x10;
        damaged.push_back(copy);
    }
    std::vector<uint8_t> longer = whole;
    // One byte too many is damage too: the data must end exactly where the format says it does.
    longer.push_back(0);
    damaged.push_back(longer);
    const std::string text = "count=42\n";
    damaged.emplace_back(text.begin(), text.end());

    for (size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        writeFile(damaged[i]);
        // Cleared for each round, so the count of 1 below means one line for this file.
        m_logs.clear();
        store().reload();
        EXPECT_EQ(store().getIntegerForKey("count"), 0);
        EXPECT_EQ(store().getStringForKey("name"), "");
        ASSERT_EQ(m_logs.size(), 1u);
        EXPECT_EQ(m_logs[0].rfind("USERDEFAULT: UserDefault.store: damaged (", 0), 0u) << m_logs[0];
    }
    // The game goes on: the next flush writes a fresh, readable file.
    store().setIntegerForKey("count", 7);
    ASSERT_TRUE(store().flush());
    store().reload();
    EXPECT_EQ(store().getIntegerForKey("count"), 7);
}

TEST_F(UserDefaultTest, KilledFlushLeavesTheLastCompleteFlush) {
    store().setIntegerForKey("count", 1);
    ASSERT_TRUE(store().flush());
    // What a flush killed before its rename leaves behind: a partial temporary file.
    std::ofstream(store().storePath() + ".tmp-99999-0", std::ios::binary) << "ZVUD partial";
    // Loading ignores the partial file and reads the real one, and also removes the leftover.
    store().reload();
    EXPECT_EQ(store().getIntegerForKey("count"), 1);
    EXPECT_EQ(countFiles("UserDefault.store.tmp-"), 0u);  // tidied
}

TEST_F(UserDefaultTest, ALaunchRemovesWhatKilledPhotoWritesLeftAndNothingElse) {
    // Keeps the trailing slash, so names can be appended directly.
    const std::string dir = store().storePath().substr(0, store().storePath().rfind('/') + 1);
    const char* leftovers[] = {"Image_Save.png.tmp-4242-0", "Prank_Photo.png.tmp-1-17"};
    // These show the limits of the pattern: a name, ".tmp-", a number, "-", a number, and then the
    // end. "a.tmp-12-" lacks the second number, "b.tmp--3" the first, ".tmp-1-2" has no name in
    // front, and "c.tmp-1-2.png" goes on after the numbers.
    const char* kept[] = {"Image_Save.png", "notes.tmp-draft", "a.tmp-12-", "b.tmp--3", ".tmp-1-2", "c.tmp-1-2.png"};
    for (const char* name : leftovers) std::ofstream(dir + name) << "partial PNG";
    for (const char* name : kept) std::ofstream(dir + name) << "keep";
    store().reload();
    for (const char* name : leftovers) EXPECT_FALSE(std::filesystem::exists(dir + name)) << name;
    for (const char* name : kept) EXPECT_TRUE(std::filesystem::exists(dir + name)) << name;
}

TEST_F(UserDefaultTest, ReportsStoresAndFlushes) {
    store().setBoolForKey("b", true);
    store().setIntegerForKey("i", 3);
    store().setFloatForKey("f", 0.5f);
    store().setStringForKey("s", "x");
    store().flush();

    // Each set gives one event, in call order, which is why the rows can be compared by position.
    const auto stores = Trace::instance().ofKind("store");
    ASSERT_EQ(stores.size(), 4u);
    struct Row { const char* key; const char* type; TraceValue value; };
    // Trace values use wide types: the int is recorded as int64_t and the float as double. 0.5 is
    // exact in both float and double, so equality holds.
    const Row rows[] = {{"b", "bool", TraceValue(true)},
                        {"i", "int", TraceValue(int64_t{3})},
                        {"f", "float", TraceValue(0.5)},
                        {"s", "string", TraceValue(std::string("x"))}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(rows[i].key);
        EXPECT_EQ(stores[i]->str("key"), rows[i].key);
        EXPECT_EQ(stores[i]->str("type"), rows[i].type);
        ASSERT_NE(stores[i]->field("value"), nullptr);
        EXPECT_EQ(*stores[i]->field("value"), rows[i].value);
    }
    ASSERT_EQ(Trace::instance().count("flush"), 1u);
    EXPECT_TRUE(Trace::instance().last("flush")->flag("ok"));
}

TEST_F(UserDefaultTest, FailedFlushKeepsValuesAndRetries) {
    const fs::path blocked = m_dir / "blocked";
    store().setDirectory(blocked.string());
    // Puts a regular file where the directory was, so nothing can be created below it. Unlike
    // removed permissions, this also stops a privileged user.
    fs::remove_all(blocked);
    std::ofstream(blocked.string()) << "a file where the directory should be";
    store().setIntegerForKey("count", 5);
    EXPECT_FALSE(store().flush());
    // The default passed is true, so the check passes only if the event really records ok as
    // false.
    EXPECT_FALSE(Trace::instance().last("flush")->flag("ok", true));
    EXPECT_EQ(store().getIntegerForKey("count"), 5);

    fs::remove(blocked);
    fs::create_directories(blocked);
    // Nothing was set since the failure, so this writes only because the failed flush left the
    // values marked as unsaved.
    EXPECT_TRUE(store().flush());
    store().reload();
    EXPECT_EQ(store().getIntegerForKey("count"), 5);
}

TEST_F(UserDefaultTest, ResetForgetsMemoryAndDisk) {
    store().setIntegerForKey("count", 5);
    store().flush();
    store().reset();
    EXPECT_EQ(store().getIntegerForKey("count"), 0);
    // The first check shows that memory is cleared; reloading shows that the old file does not
    // bring the value back.
    store().reload();
    EXPECT_EQ(store().getIntegerForKey("count"), 0);
}

}  // namespace
TEST_F(UserDefaultTest, FlushWritesOnlyWhatChangedSinceTheLastOne) {
    // Every write replaces the file (a new inode), so an unchanged inode means nothing was written.
    const auto inode = [] { return fs::exists(store().storePath()) ? stat_inode(store().storePath()) : 0; };
    store().setIntegerForKey("SpineIndex", 1);
    ASSERT_TRUE(store().flush());
    const auto first = inode();
    ASSERT_NE(first, 0u);
    struct Step { const char* what; std::function<void()> change; bool writes; };
    // The steps build on each other. A change that is undone before the flush writes nothing, so
    // contents are compared, not a note that a setter ran. The type belongs to the contents: 1 and
    // 1.0f count as different.
    const Step steps[] = {
        {"nothing", [] {}, false},
        {"the same value again", [] { store().setIntegerForKey("SpineIndex", 1); }, false},
        {"changed and changed back", [] { store().setIntegerForKey("SpineIndex", 2); store().setIntegerForKey("SpineIndex", 1); }, false},
        {"the same number as another type", [] { store().setFloatForKey("SpineIndex", 1.0f); }, true},
        {"a new key", [] { store().setBoolForKey("Level_39_Unlocked", true); }, true},
    };
    auto last = first;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // A flush with nothing to write still succeeds and is still reported.
        EXPECT_TRUE(store().flush());
        EXPECT_TRUE(Trace::instance().last("flush")->flag("ok"));
        EXPECT_EQ(inode() != last, step.writes);
        last = inode();
    }
    store().reload();
    EXPECT_TRUE(store().getBoolForKey("Level_39_Unlocked"));
    EXPECT_FLOAT_EQ(store().getFloatForKey("SpineIndex"), 1.0f);
}

TEST_F(UserDefaultTest, AFlushedValueSurvivesAKillRightAfterIt) {
    store().setIntegerForKey("count", 1);
    ASSERT_TRUE(store().flush());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        store().setIntegerForKey("count", 2);
        store().setStringForKey("name", "after");
        const bool ok = store().flush();
        // The signal carries the result to the parent: SIGKILL after a good flush, SIGABRT after a
        // failed one.
        std::raise(ok ? SIGKILL : SIGABRT);  // no exit handlers, no destructors
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL) << "the child's flush failed";
    // After the fork the parent's memory still has count at 1, so a 2 can only have come from the
    // file.
    store().reload();
    EXPECT_EQ(store().getIntegerForKey("count"), 2);
    EXPECT_EQ(store().getStringForKey("name"), "after");
    EXPECT_EQ(countFiles("UserDefault.store.tmp-"), 0u);
}

// Deferred flushes: a frame's flushes are one write at the frame's end (the pool's drain).
class DeferredFlushTest : public UserDefaultTest {
protected:
    void SetUp() override {
        UserDefaultTest::SetUp();
        // Written before deferring starts, so there is a file whose inode and contents the tests
        // can compare against.
        store().setIntegerForKey("count", 1);
        ASSERT_TRUE(store().flush());
        store().setFlushesDeferred(true);
        Trace::instance().clear();
    }
    void TearDown() override {
        // The store outlives the test, so deferring must be switched off again. It comes before
        // the base class removes the directory, because switching off writes any pending flush.
        store().setFlushesDeferred(false);
        UserDefaultTest::TearDown();
    }
    static void endFrame() { AutoreleasePool::current().drain(); }
    // Decodes the file directly instead of going through the store: a reload would itself write a
    // pending flush and hide whether one was still waiting.
    static std::optional<std::map<std::string, UserDefault::Value>> onDisk() {
        std::ifstream in(store().storePath(), std::ios::binary);
        return UserDefault::decode({std::istreambuf_iterator<char>(in), {}});
    }
};

TEST_F(DeferredFlushTest, AFramesFlushesAreOneWriteAtItsEndReportedWithIt) {
    const ino_t before = stat_inode(store().storePath());
    for (int i = 2; i <= 5; ++i) {
        store().setIntegerForKey("count", i);
        // True here means the request was accepted; the write is still to come.
        EXPECT_TRUE(store().flush());
    }
    EXPECT_TRUE(store().hasPendingFlush());
    EXPECT_EQ(stat_inode(store().storePath()), before);
    EXPECT_EQ(Trace::instance().count("flush"), 0u);
    endFrame();
    EXPECT_FALSE(store().hasPendingFlush());
    EXPECT_NE(stat_inode(store().storePath()), before);
    // Only the last value of the frame reaches the file; 2, 3 and 4 were never written.
    EXPECT_EQ(std::get<int>(onDisk()->at("count")), 5);
    // Four requests, one event: the report comes with the write, not with each call.
    EXPECT_EQ(Trace::instance().count("flush"), 1u);
    // Nothing changed: reported at once, nothing written, nothing left for the frame's end.
    const ino_t written = stat_inode(store().storePath());
    EXPECT_TRUE(store().flush());
    EXPECT_FALSE(store().hasPendingFlush());
    EXPECT_EQ(Trace::instance().count("flush"), 2u);
    endFrame();
    EXPECT_EQ(stat_inode(store().storePath()), written);
}

TEST_F(DeferredFlushTest, PendingFlushesAreWrittenBeforeTheStoreLeavesTheirFile) {
    struct Case { const char* what; std::function<void()> act; };
    const Case cases[] = {
        {"turned off", [] { store().setFlushesDeferred(false); }},
        {"a pause", [] { store().commitPendingFlush(); }},
        {"a reload", [] { store().reload(); }},
        {"another directory", [this] { store().setDirectory((m_dir / "other").string()); }},
    };
    int value = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the previous case, which may have left the store in another directory or with
        // deferring switched off.
        store().setDirectory(m_dir.string());
        store().setFlushesDeferred(true);
        // Each case gets its own number, 11 to 14, so a value left by an earlier case cannot pass
        // for this one.
        store().setIntegerForKey("count", ++value);
        store().flush();
        c.act();
        EXPECT_FALSE(store().hasPendingFlush());
        // Returns to the first directory, since onDisk follows the store's current path.
        store().setDirectory(m_dir.string());
        EXPECT_EQ(std::get<int>(onDisk()->at("count")), value);
    }
    endFrame();  // the queued end-of-frame writes find nothing left
}

TEST_F(DeferredFlushTest, AKillKeepsTheLastEndOfFrameWriteWhole) {
    // The child writes 2 at a frame's end, then asks for 3 and is killed before that frame ends.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        store().setIntegerForKey("count", 2);
        store().setStringForKey("name", "written");
        store().flush();
        endFrame();
        store().setIntegerForKey("count", 3);
        store().flush();
        // SIGKILL is used only if the second flush is really still waiting. Had it been written
        // already, SIGABRT would make the parent's check fail.
        std::raise(store().hasPendingFlush() ? SIGKILL : SIGABRT);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    store().setFlushesDeferred(false);
    // Drops the parent's own copy, where count is still 1. The 2 was written at the child's first
    // frame end, and the 3 was lost with the process.
    store().reload();
    EXPECT_EQ(store().getIntegerForKey("count"), 2);
    EXPECT_EQ(store().getStringForKey("name"), "written");
    EXPECT_EQ(countFiles("UserDefault.store.tmp-"), 0u);
}

}  // namespace zv

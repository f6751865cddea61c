#pragma once
// The persistent user-defaults store: typed values by key, durable after each flush.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zv {

/// Process-wide key/value store of bools, ints, floats and strings, kept in memory and written
/// to "UserDefault.store" in its directory (the writable directory unless set) by `flush()`.
///
/// Reading a key that was never written gives the default argument. Numeric types read each
/// other (a bool is 0 or 1; a float read as an int truncates toward zero, saturating); a string
/// never reads as a number nor a number as a string: such a mismatch gives the default.
///
/// A flush replaces the file atomically, so after a crash at any instant the file holds the
/// last completed flush. Loading removes the temporary files that atomic writes killed midway
/// left in the store's directory (its own flushes, the photos). A damaged file is renamed "UserDefault.store.corrupt-<n>", logged, and
/// the store starts empty.
class UserDefault {
public:
    static UserDefault& instance();

    [[nodiscard]] bool getBoolForKey(const std::string& key, bool defaultValue = false);
    [[nodiscard]] int getIntegerForKey(const std::string& key, int defaultValue = 0);
    [[nodiscard]] float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    [[nodiscard]] std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    /// Each set replaces the key's value and type in memory and reports `store` {key, type, value}.
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setStringForKey(const std::string& key, const std::string& value);

    /// Makes every write so far durable; reports `flush` {ok}. Writes the file only when the values
    /// differ from what it holds. False when the file cannot be written (the values stay in memory
    /// and the next flush tries again).
    bool flush();

    /// Deferred flushes (the game turns them on at launch): a flush asks for a write, and all the
    /// flushes of a frame become one atomic, durable write at the end of that frame, after it was
    /// drawn (when the autorelease pool drains), so a frame that builds a scene does not wait for
    /// the disk. The `flush` report comes with that write, so what it reports is on disk. A kill
    /// between a flush and the end of its frame leaves the file of the previous write. Turning them
    /// off writes what is pending. While on, flush() returns true unless the last write failed.
    void setFlushesDeferred(bool deferred);
    [[nodiscard]] bool flushesDeferred() const { return m_deferred; }
    /// Writes what deferred flushes asked for at once (before a pause or an exit); true when
    /// nothing was pending or the write succeeded.
    bool commitPendingFlush();
    [[nodiscard]] bool hasPendingFlush() const { return m_pending; }

    /// Drops what is in memory (unflushed writes too) and reads the file again.
    void reload();
    /// Points the store at `directory` (empty: the writable directory) and reloads from there.
    void setDirectory(std::string directory);
    /// Forgets every key, in memory and on disk (tests and a "start over").
    void reset();
    /// The full path of the store file.
    [[nodiscard]] std::string storePath() const;

    /// The file name inside the store's directory.
    static constexpr const char* kFileName = "UserDefault.store";

    using Value = std::variant<bool, int, float, std::string>;
    /// Encodes entries in the store-file format (exposed for tests and tools).
    [[nodiscard]] static std::vector<uint8_t> encode(const std::map<std::string, Value>& entries);
    /// Decodes a store file; nothing when it is damaged, with the reason in `error`.
    [[nodiscard]] static std::optional<std::map<std::string, Value>> decode(const std::vector<uint8_t>& bytes,
                                                                            std::string* error = nullptr);

private:
    UserDefault() = default;
    ~UserDefault();
    bool writeIfChanged();
    void ensureLoaded();
    void loadFromDisk();
    void setAsideDamagedFile(const std::string& reason);
    [[nodiscard]] const Value* find(const std::string& key);
    void store(const std::string& key, Value value);

    std::map<std::string, Value> m_entries;
    std::string m_directory;  // empty: FileUtils' writable directory
    bool m_loaded = false;
    std::map<std::string, Value> m_flushed;  // what the file holds (as last read or written)
    bool m_deferred = false;
    bool m_pending = false;       // a deferred flush waits for the end of the frame
    bool m_commitQueued = false;  // the end-of-frame write is already in the autorelease pool
    bool m_lastWriteOk = true;
};

}  // namespace zv

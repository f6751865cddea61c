#pragma once
// The structured event stream: what a player or the host would notice (scene changes, sounds,
// store writes, host calls, files written, log lines), stamped with the game time. Tests read it
// in memory; the runner writes it as JSON Lines: {"t": seconds, "ev": kind, ...fields}.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace zv {

/// One field value of a trace event.
using TraceValue = std::variant<std::nullptr_t, bool, int64_t, double, std::string, std::vector<std::string>>;

struct TraceField {
    std::string key;
    TraceValue value;
    TraceField(std::string k, TraceValue v) : key(std::move(k)), value(std::move(v)) {}
    TraceField(std::string k, int v) : key(std::move(k)), value(static_cast<int64_t>(v)) {}
    TraceField(std::string k, unsigned v) : key(std::move(k)), value(static_cast<int64_t>(v)) {}
    TraceField(std::string k, float v) : key(std::move(k)), value(static_cast<double>(v)) {}
    TraceField(std::string k, const char* v) : key(std::move(k)), value(std::string(v)) {}
    TraceField(std::string k, std::string_view v) : key(std::move(k)), value(std::string(v)) {}
    TraceField(std::string k, std::string v) : key(std::move(k)), value(std::move(v)) {}
    TraceField(std::string k, const std::vector<std::string>& v) : key(std::move(k)), value(v) {}
    TraceField(std::string k, bool v) : key(std::move(k)), value(v) {}
    TraceField(std::string k, double v) : key(std::move(k)), value(v) {}
    TraceField(std::string k, int64_t v) : key(std::move(k)), value(v) {}
};

struct TraceEvent {
    double time = 0.0;
    std::string kind;
    std::vector<TraceField> fields;

    /// The field's value, or nullptr when absent.
    [[nodiscard]] const TraceValue* field(std::string_view key) const;
    /// Convenience readers; absent or differently typed fields give the fallback.
    [[nodiscard]] std::string str(std::string_view key, std::string fallback = {}) const;
    [[nodiscard]] double num(std::string_view key, double fallback = 0.0) const;
    [[nodiscard]] bool flag(std::string_view key, bool fallback = false) const;
    /// The event as one JSON object without a newline.
    [[nodiscard]] std::string toJson() const;
};

/// The process-wide trace. Keeps every event in memory (tests) and optionally streams to a file.
class Trace {
public:
    static Trace& instance();

    /// Records one event at the current game time.
    void emit(std::string_view kind, std::initializer_list<TraceField> fields = {});
    void emit(std::string_view kind, std::vector<TraceField> fields);

    /// The game clock the events are stamped with (the director installs it).
    void setClock(std::function<double()> clock) { m_clock = std::move(clock); }
    /// Streams every later event to `path` as JSON Lines; false when the file cannot be opened.
    bool openFile(const std::string& path);
    void closeFile();

    [[nodiscard]] const std::vector<TraceEvent>& events() const { return m_events; }
    /// Events of one kind, in order.
    [[nodiscard]] std::vector<const TraceEvent*> ofKind(std::string_view kind) const;
    [[nodiscard]] size_t count(std::string_view kind) const;
    /// The last event of a kind, or null.
    [[nodiscard]] const TraceEvent* last(std::string_view kind) const;
    /// Forgets the in-memory events (the file, if any, keeps them).
    void clear() { m_events.clear(); }
    /// Whether `log` events are recorded (on by default).
    void setRecordLogs(bool on) { m_recordLogs = on; }
    /// Whether events are kept in memory (on by default, for tests). A long-running game turns
    /// it off and only streams to its file, so the trace does not grow for hours.
    void setKeepInMemory(bool on) {
        m_keepInMemory = on;
        if (!on) m_events.clear();
    }

private:
    Trace() = default;
    std::vector<TraceEvent> m_events;
    std::function<double()> m_clock;
    std::FILE* m_file = nullptr;
    bool m_recordLogs = true;
    bool m_keepInMemory = true;
};

/// Escapes a string for a JSON string literal (without the quotes).
std::string jsonEscape(std::string_view text);

}  // namespace zv

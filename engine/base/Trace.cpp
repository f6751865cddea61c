/*
 * Records named events with typed fields and writes each as one line of JSON. An emit stamps the
 * event with the clock, or 0 when none is set, writes it to the file if one is open, and keeps it
 * in memory if asked. The lookup methods search only those events kept in memory, while the field
 * readers on an event fall back to a given value when a key is absent or has another type.
 */
#include "engine/base/Trace.hpp"

#include <cmath>

#include "engine/base/Log.hpp"

namespace zv {

std::string jsonEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    for (const char ch : text) {
        // Where char is signed, the bytes of UTF-8 text above 0x7F are negative and would pass the
        // control-character test below; unsigned, they are copied unchanged.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += ch;
                }
        }
    }
    return out;
}

namespace {
void appendValue(std::string& out, const TraceValue& value) {
    // std::visit picks an overload by the type held, so a new kind of value needs its own overload
    // here.
    struct Visitor {
        std::string& out;
        void operator()(std::nullptr_t) const { out += "null"; }
        void operator()(bool b) const { out += b ? "true" : "false"; }
        void operator()(int64_t i) const { out += std::to_string(i); }
        void operator()(double d) const {
            // JSON has no notation for infinity or NaN.
            if (!std::isfinite(d)) { out += "null"; return; }
            char buf[32];
            // Six significant digits hide float rounding: 0.1f widened to double prints as 0.1.
            std::snprintf(buf, sizeof buf, "%.6g", d);
            out += buf;
        }
        void operator()(const std::string& s) const { out += '"' + jsonEscape(s) + '"'; }
        void operator()(const std::vector<std::string>& list) const {
            out += '[';
            for (size_t i = 0; i < list.size(); ++i) {
                if (i) out += ',';
                out += '"' + jsonEscape(list[i]) + '"';
            }
            out += ']';
        }
    };
    std::visit(Visitor{out}, value);
}
}  // namespace

// A linear search in which the first of any duplicate keys wins. The pointer leads into this event
// and is valid only as long as its fields are.
const TraceValue* TraceEvent::field(std::string_view key) const {
    for (const TraceField& f : fields)
        if (f.key == key) return &f.value;
    return nullptr;
}

std::string TraceEvent::str(std::string_view key, std::string fallback) const {
    const TraceValue* v = field(key);
    if (v && std::holds_alternative<std::string>(*v)) return std::get<std::string>(*v);
    return fallback;
}

double TraceEvent::num(std::string_view key, double fallback) const {
    const TraceValue* v = field(key);
    if (!v) return fallback;
    if (std::holds_alternative<double>(*v)) return std::get<double>(*v);
    // Integers are accepted as numbers too, so a reader need not know which form the emitter used;
    // beyond 2^53 they may be rounded.
    if (std::holds_alternative<int64_t>(*v)) return static_cast<double>(std::get<int64_t>(*v));
    return fallback;
}

bool TraceEvent::flag(std::string_view key, bool fallback) const {
    const TraceValue* v = field(key);
    if (v && std::holds_alternative<bool>(*v)) return std::get<bool>(*v);
    return fallback;
}

// A volume event at 1.5 seconds gives {"t": 1.5000, "ev": "music-volume", "value": 0.5}, with the
// fields in the order they were emitted.
std::string TraceEvent::toJson() const {
    std::string out = "{\"t\": ";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", time);
    out += buf;
    out += ", \"ev\": \"" + jsonEscape(kind) + '"';
    for (const TraceField& f : fields) {
        out += ", \"" + jsonEscape(f.key) + "\": ";
        appendValue(out, f.value);
    }
    out += '}';
    return out;
}

Trace& Trace::instance() {
    static Trace trace;
    return trace;
}

void Trace::emit(std::string_view kind, std::initializer_list<TraceField> fields) {
    emit(kind, std::vector<TraceField>(fields));
}

void Trace::emit(std::string_view kind, std::vector<TraceField> fields) {
    // Tested before the event is built, so an unwanted log line costs no clock call and reaches
    // neither file nor memory.
    if (!m_recordLogs && kind == "log") return;
    TraceEvent event{m_clock ? m_clock() : 0.0, std::string(kind), std::move(fields)};
    if (m_file) {
        const std::string line = event.toJson();
        std::fprintf(m_file, "%s\n", line.c_str());
        // Flushed on every event so that the lines already written outlive a crash of the process.
        std::fflush(m_file);
    }
    // The event is moved away here, so this has to follow the file output.
    if (m_keepInMemory) m_events.push_back(std::move(event));
}

bool Trace::openFile(const std::string& path) {
    closeFile();
    // Mode "w" empties an existing file. If opening fails, m_file is null and emit simply skips
    // the file.
    m_file = std::fopen(path.c_str(), "w");
    return m_file != nullptr;
}

void Trace::closeFile() {
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
}

// Returns pointers into m_events in order of emission, so they must not be used once those events
// are gone.
std::vector<const TraceEvent*> Trace::ofKind(std::string_view kind) const {
    std::vector<const TraceEvent*> out;
    for (const TraceEvent& e : m_events)
        if (e.kind == kind) out.push_back(&e);
    return out;
}

size_t Trace::count(std::string_view kind) const {
    size_t n = 0;
    for (const TraceEvent& e : m_events) n += e.kind == kind;
    return n;
}

const TraceEvent* Trace::last(std::string_view kind) const {
    // Walks backwards, so the newest match is found first.
    for (auto it = m_events.rbegin(); it != m_events.rend(); ++it)
        if (it->kind == kind) return &*it;
    return nullptr;
}

}  // namespace zv

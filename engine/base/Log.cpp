/*
 * Formats a message into one line without trailing newlines, then passes it to stderr if enabled,
 * to the trace, and to the sink if one is set, in that order.
 */
#include "engine/base/Log.hpp"

#include "engine/base/Trace.hpp"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace zv {

namespace {
LogSink& sink() {
    static LogSink s;
    return s;
}
bool g_toStderr = true;
}  // namespace

void setLogSink(LogSink s) { sink() = std::move(s); }
void setLogToStderr(bool enabled) { g_toStderr = enabled; }

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Formatting runs twice, once to measure and once to write. vsnprintf uses up its argument
    // list, so the measuring pass gets a copy.
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (needed > 0) {
        std::vector<char> buffer(static_cast<size_t>(needed) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        line.assign(buffer.data(), static_cast<size_t>(needed));
    }
    va_end(args);
    while (!line.empty() && line.back() == '\n') line.pop_back();
    if (g_toStderr) std::fprintf(stderr, "%s\n", line.c_str());
    Trace::instance().emit("log", {{"text", line}});
    if (sink()) sink()(line);
}

}  // namespace zv

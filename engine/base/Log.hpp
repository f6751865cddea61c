#pragma once
// printf-style logging. Every line goes to stderr and to the trace as a `log` event.
#include <functional>
#include <string>

namespace zv {

/// Logs one line (a trailing newline is added when missing).
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// An extra receiver of every logged line, without its newline.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);
/// Silences stderr (tests that provoke many errors); the sink still receives the lines.
void setLogToStderr(bool enabled);

}  // namespace zv

#pragma once
// Fuzz targets see millions of rejected inputs: their log lines stay out of stderr and the trace,
// and what an input handed to the frame's autorelease pool is released after it.
#include "engine/base/Log.hpp"
#include "engine/base/RefCounted.hpp"
#include "engine/base/Trace.hpp"

namespace zv::fuzz {

inline void quiet() {
    static const bool once = [] {
        setLogToStderr(false);
        Trace::instance().setRecordLogs(false);
        Trace::instance().setKeepInMemory(false);
        return true;
    }();
    (void)once;
}

/// Ends the "frame" of one input.
struct OneInput {
    OneInput() { quiet(); }
    ~OneInput() { AutoreleasePool::current().drain(); }
};

}  // namespace zv::fuzz

// The runner's input scripts: parsed or refused with a line and a reason; what parses stays
// within the bounds the runner promises.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "runner/Script.hpp"
#include "tests/fuzz/Quiet.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    zv::fuzz::OneInput input;
    const ScriptParseResult r = parseScript(std::string(reinterpret_cast<const char*>(bytes), size));
    if (r.error) {
        if (!r.events.empty() || r.error->line < 0 || r.error->reason.empty()) std::abort();
        return 0;
    }
    double previous = 0.0;
    for (const ScriptEvent& e : r.events) {
        if (!(e.time >= previous && e.time <= kMaxScriptSeconds)) std::abort();
        if (!(e.seconds >= 0.0 && e.seconds <= kMaxDragSeconds)) std::abort();
        if (!std::isfinite(e.from.x) || !std::isfinite(e.from.y) || !std::isfinite(e.to.x) || !std::isfinite(e.to.y))
            std::abort();
        previous = e.time;
    }
    if (r.events.size() > kMaxScriptEvents) std::abort();
    return 0;
}

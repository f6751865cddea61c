// zorvelle: plays the game in a window or headless (see runnerUsage()).
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "runner/Runner.hpp"

namespace {
std::string selfPath(const char* argv0) {
    char buf[PATH_MAX];
    // readlink does not add a terminating NUL, so one byte is kept back for it.
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    // Falls back to the name the program was started with when the link cannot be read.
    if (n <= 0) return argv0;
    buf[n] = '\0';
    return buf;
}
}  // namespace

int main(int argc, char** argv) {
    const RunnerOptionsResult parsed = parseRunnerOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.help) {
        std::fputs(runnerUsage(), stdout);
        return 0;
    }
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "zorvelle: %s\n%s", parsed.error.c_str(), runnerUsage());
        return 2;
    }
    // The tour starts this same program once per script, hence the need for its own path.
    if (!parsed.options.tourDir.empty()) return runTour(selfPath(argv[0]), ZV_SOURCE_DIR "/tests/e2e", parsed.options);
    Runner runner(parsed.options);
    return runner.run();
}

/*
 * Turns the command line into a RunnerOptions, or into a message saying what is wrong with it. The
 * words are read once from left to right, an option that needs a value taking the next word, and
 * reading stops at the first error. What was read before an error stays in the result, so `error`
 * has to be looked at before the options are used. Rules about pairs of options are checked after
 * the walk, so their order on the command line does not matter. Whether files and scenes exist is
 * not checked here.
 */
#include "runner/RunnerOptions.hpp"

#include "runner/Script.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>

// A fixed text, so an option added to the parser below has to be added here by hand.
const char* runnerUsage() {
    return "usage: zorvelle [--headless] [--assets DIR] [--data DIR] [--script FILE] [--until SECONDS]\n"
           "                [--trace FILE] [--shots DIR] [--seed N] [--screen WxH]\n"
           "                [--host-video-reward SECONDS|never] [--host-new-version] [--host-more-app FILE]\n"
           "                [--host-full-ad-at-level] [--level ID] [--scene NAME] [--tour DIR]\n"
           "                [--draw] [--frame-stats FILE] [--monkey SEED] [--exit-at-scene NAME]\n";
}

namespace {
bool toDouble(const std::string& s, double& out) { return parseDecimal(s, out); }

// Digits only, because strtoull alone would also take leading spaces and turn "-1" into a huge
// number. The largest 64-bit value has 20 digits; a 20-digit number above it passes the length
// check and is caught by ERANGE.
bool toUnsigned(const std::string& s, uint64_t& out) {
    if (s.empty() || s.size() > 20) return false;
    for (const char c : s)
        if (c < '0' || c > '9') return false;
    // strtoull does not clear errno on success, so an old error would otherwise look like an
    // overflow.
    errno = 0;
    out = std::strtoull(s.c_str(), nullptr, 10);
    return errno != ERANGE;
}
}  // namespace

RunnerOptionsResult parseRunnerOptions(const std::vector<std::string>& args) {
    RunnerOptionsResult r;
    RunnerOptions& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves `i` on to the value, so the loop does not read it as an option. The next word is
        // taken as it is, even when it begins with dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Reading goes on, so a mistake further along is still reported in `error` beside the
            // help flag.
            r.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--host-new-version") {
            o.hostNewVersion = true;
        } else if (a == "--draw") {
            o.draw = true;
        } else if (a == "--frame-stats") {
            if (!value(o.frameStatsFile)) break;
        } else if (a == "--host-full-ad-at-level") {
            o.hostFullAdAtLevel = true;
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) break;
        } else if (a == "--data") {
            if (!value(o.dataDir)) break;
        } else if (a == "--script") {
            if (!value(o.scriptFile)) break;
        } else if (a == "--trace") {
            if (!value(o.traceFile)) break;
        } else if (a == "--shots") {
            if (!value(o.shotsDir)) break;
        } else if (a == "--scene") {
            if (!value(o.scene)) break;
            // An empty name would later count as the option not being given, so it is refused
            // here.
            if (o.scene.empty()) { r.error = "--scene takes a scene class name"; break; }
        } else if (a == "--exit-at-scene") {
            if (!value(o.exitAtScene)) break;
            if (o.exitAtScene.empty()) { r.error = "--exit-at-scene takes a scene class name"; break; }
        } else if (a == "--tour") {
            if (!value(o.tourDir)) break;
        } else if (a == "--host-more-app") {
            if (!value(o.hostMoreAppFile)) break;
        } else if (a == "--until") {
            double t = 0;
            if (!value(v)) break;
            // Both ends are allowed; with 0 a headless run plays just its first frame.
            if (!toDouble(v, t) || t < 0 || t > kMaxScriptSeconds) {
                r.error = "--until takes seconds up to " + std::to_string(static_cast<long>(kMaxScriptSeconds)) + ", got '" + v + "'";
                break;
            }
            o.untilSeconds = t;
        } else if (a == "--seed") {
            uint64_t s = 0;
            if (!value(v)) break;
            if (!toUnsigned(v, s)) { r.error = "--seed takes a whole number, got '" + v + "'"; break; }
            o.seed = s;
        } else if (a == "--monkey") {
            uint64_t s = 0;
            if (!value(v)) break;
            if (!toUnsigned(v, s)) { r.error = "--monkey takes a whole number (the seed), got '" + v + "'"; break; }
            o.monkey = s;
            // The monkey is played by the headless loop only, so --headless need not be given with
            // it.
            o.headless = true;
        } else if (a == "--screen") {
            if (!value(v)) break;
            const size_t x = v.find('x');
            uint64_t w = 0, h = 0;
            // "1280x720" is split at the first x into 1280 and 720. "x720" fails on its empty half
            // and "1280x720x2" on the x left in the second. The upper bound also keeps both values
            // well inside an int.
            if (x == std::string::npos || !toUnsigned(v.substr(0, x), w) || !toUnsigned(v.substr(x + 1), h) || w == 0 ||
                h == 0 || w > 16384 || h > 16384) {
                r.error = "--screen takes WxH, got '" + v + "'";
                break;
            }
            o.screenWidth = static_cast<int>(w);
            o.screenHeight = static_cast<int>(h);
        } else if (a == "--host-video-reward") {
            if (!value(v)) break;
            double s = 0;
            // An empty value stands for never; if the option is repeated, the last one counts.
            if (v == "never") o.hostVideoRewardSeconds.reset();
            else if (toDouble(v, s) && s >= 0 && s <= kMaxScriptSeconds) o.hostVideoRewardSeconds = static_cast<float>(s);
            else { r.error = "--host-video-reward takes SECONDS or never, got '" + v + "'"; break; }
        } else if (a == "--level") {
            uint64_t id = 0;
            if (!value(v)) break;
            if (!toUnsigned(v, id) || id < 38 || id > 41) { r.error = "--level takes a level id 38..41, got '" + v + "'"; break; }
            o.level = static_cast<int>(id);
        } else {
            r.error = "unknown option '" + a + "'";
            break;
        }
    }
    // Checked only when the walk found no error, so the first message is the one that is kept.
    if (r.error.empty() && o.monkey && !o.scriptFile.empty()) r.error = "--monkey plays without a --script";
    if (r.error.empty() && !o.exitAtScene.empty() && (o.monkey || !o.tourDir.empty()))
        r.error = "--exit-at-scene ends one plain run, not a --monkey or --tour";
    return r;
}

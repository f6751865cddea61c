/*
 * Turns script text into checked events, and those events into low-level inputs. parseScript takes
 * one line at a time: it cuts the comment, splits the rest into words, resolves the time against
 * the previous line and looks the verb up in a table that also gives its argument count. Numbers
 * go through parseDecimal and host lines through isScriptableHostMethod; the first failure ends
 * the parse and empties the list. expandToInputs then spreads taps and drags over frames and sorts
 * the result by time. Its inputs hold pointers into the event vector, so that vector must stay
 * alive and unchanged while they are used.
 */
#include "runner/Script.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace {

// Times are compared with this slack: 0.1 + 0.2 is a little more than 0.3 in binary.
constexpr double kTimeTolerance = 1e-6;

struct VerbInfo {
    ScriptVerb verb;
    size_t numbers;  // numeric arguments the verb takes
};

// Shot and host are listed with 0 because parseScript checks their arguments in branches of their
// own and does not read the count. Drag's five are the start x and y, the end x and y, and the
// seconds. A verb with more than five would also need a larger array in parseScript.
const std::map<std::string, VerbInfo>& verbs() {
    static const std::map<std::string, VerbInfo> table = {
        {"tap", {ScriptVerb::Tap, 2}},       {"down", {ScriptVerb::Down, 2}},
        {"move", {ScriptVerb::Move, 2}},     {"up", {ScriptVerb::Up, 2}},
        {"drag", {ScriptVerb::Drag, 5}},     {"back", {ScriptVerb::Back, 0}},
        {"background", {ScriptVerb::Background, 0}}, {"foreground", {ScriptVerb::Foreground, 0}},
        {"shot", {ScriptVerb::Shot, 0}},     {"host", {ScriptVerb::Host, 0}},
        {"quit", {ScriptVerb::Quit, 0}},
    };
    return table;
}

// Host callbacks and their argument counts (text arguments; booleans as true/false).
const std::map<std::string, size_t>& hostMethods() {
    static const std::map<std::string, size_t> table = {
        {"ScreenResolution", 2}, {"getReward", 0}, {"isRewardedVideoAdDisplayFromService", 1},
        {"isAdLoadFirstTimeAtLevelFromService", 1}, {"isMoreAppShowFromService", 1},
        {"isshowFullAdAtLevelScreenFromService", 1}, {"getMorePath", 1}, {"PauseView", 0},
        {"ResumeView", 0}, {"isSoundFIleExist", 1}, {"getMountFilePath", 1},
        {"isAdColonyAdAvailable", 0}, {"AdColonyVideoShown", 0}, {"GetAccessModifier", 0}, {"getKeyValue", 0},
        {"FullAdClosedCallback", 1}, {"ScaleMyView", 1}, {"videoFailCallback", 0},
        {"saveShareCallback", 0}, {"DeviceAPIVersionReturn", 0},
    };
    return table;
}

// The callbacks whose one argument is a Java boolean.
bool isBooleanMethod(const std::string& method) {
    // The "is" prefix decides, with two exceptions: isSoundFIleExist has the prefix but takes free
    // text, and FullAdClosedCallback takes a boolean without having it.
    return (method.rfind("is", 0) == 0 && method != "isSoundFIleExist") || method == "FullAdClosedCallback";
}

}  // namespace

// The token's shape is checked by hand before strtod converts it, because strtod alone would also
// accept hex, "inf" and leading blanks.
bool parseDecimal(const std::string& token, double& out) {
    size_t i = 0;
    const size_t n = token.size();
    if (i < n && (token[i] == '+' || token[i] == '-')) ++i;
    // Counts digits on both sides of the point together, so "5." and ".5" pass while "." and a
    // lone sign fail.
    size_t digits = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(token[i]))) ++i, ++digits;
    if (i < n && token[i] == '.') {
        ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(token[i]))) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < n && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < n && (token[i] == '+' || token[i] == '-')) ++i;
        size_t exponent = 0;
        while (i < n && std::isdigit(static_cast<unsigned char>(token[i]))) ++i, ++exponent;
        // An exponent mark needs digits after it: "1e" and "1e+" are refused.
        if (exponent == 0) return false;
    }
    if (i != n) return false;
    out = std::strtod(token.c_str(), nullptr);
    // "1e999" has a valid shape but overflows to infinity and is refused here. By then out has
    // been overwritten, so callers must go by the return value.
    return std::isfinite(out);
}

// The reason is written only on failure and may be null when the caller wants just the answer.
bool isScriptableHostMethod(const std::string& method, size_t argumentCount, std::string* reason) {
    const auto it = hostMethods().find(method);
    if (it == hostMethods().end()) {
        if (reason) *reason = "unknown host callback '" + method + "'";
        return false;
    }
    if (it->second != argumentCount) {
        if (reason)
            *reason = "host " + method + " takes " + std::to_string(it->second) + " argument(s), got " +
                      std::to_string(argumentCount);
        return false;
    }
    return true;
}

ScriptParseResult parseScript(const std::string& text) {
    ScriptParseResult result;
    std::istringstream lines(text);
    std::string raw;
    int lineNo = 0;
    double previous = 0.0;
    // Reads lineNo by reference, so the error names the line being parsed at that moment. Events
    // gathered so far are dropped, which keeps a half-read script from being played.
    auto fail = [&](const std::string& reason) {
        result.events.clear();
        result.error = ScriptError{lineNo, reason};
        return result;
    };
    if (text.size() > kMaxScriptBytes) return fail("the script is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MB");
    while (std::getline(lines, raw)) {
        ++lineNo;
        // getline keeps NUL bytes, and host arguments are not checked character by character, so
        // one could slip through there. The test comes before the comment is cut, so a NUL inside
        // a comment fails too.
        if (raw.find('\0') != std::string::npos) return fail("NUL byte in the line");
        const size_t hash = raw.find('#');
        if (hash != std::string::npos) raw.resize(hash);
        std::istringstream words(raw);
        std::vector<std::string> tokens;
        for (std::string w; words >> w;) tokens.push_back(w);
        if (tokens.empty()) continue;
        if (tokens.size() < 2) return fail("expected 'TIME VERB ...'");

        ScriptEvent event;
        event.line = lineNo;
        const std::string& timeToken = tokens[0];
        double t = 0.0;
        const bool relative = timeToken[0] == '+';
        const std::string number = relative ? timeToken.substr(1) : timeToken;
        // The sign test on the first character catches what t < 0.0 lets through: "-0" compares
        // equal to zero, and "++1" would otherwise read as a relative time of 1.
        if (!parseDecimal(number, t) || t < 0.0 || number[0] == '+' || number[0] == '-')
            return fail("bad time '" + timeToken + "'");
        // After a line at 2.0, "+0.5" gives 2.5, while "3" gives 3 whatever came before.
        event.time = relative ? previous + t : t;
        if (event.time > kMaxScriptSeconds)
            return fail("time " + timeToken + " is past " + std::to_string(static_cast<long>(kMaxScriptSeconds)) + " s");
        if (event.time < previous - kTimeTolerance) return fail("time " + timeToken + " is before the previous line");
        // Three lines of "+0.1" add up to slightly more than 0.3, so a following "0.3" is a hair
        // early. The slack above accepts it and this raises it to the previous time, so event
        // times never decrease.
        event.time = std::max(event.time, previous);
        previous = event.time;
        // Tested before the push, so a script with exactly kMaxScriptEvents events is still
        // accepted.
        if (result.events.size() >= kMaxScriptEvents)
            return fail("more than " + std::to_string(kMaxScriptEvents) + " events");

        const auto verb = verbs().find(tokens[1]);
        if (verb == verbs().end()) return fail("unknown verb '" + tokens[1] + "'");
        event.verb = verb->second.verb;
        const std::vector<std::string> args(tokens.begin() + 2, tokens.end());

        if (event.verb == ScriptVerb::Shot) {
            if (args.size() != 1) return fail("shot takes one NAME");
            // The name becomes a file in the shots folder: keep it a plain name.
            for (const char c : args[0])
                if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.'))
                    return fail("shot NAME may use letters, digits, '-', '_' and '.' only");
            // Single dots are allowed for names such as "a.b", so the double dot needs a test of
            // its own; slashes were already refused above.
            if (args[0].find("..") != std::string::npos) return fail("shot NAME may not contain '..'");
            event.name = args[0];
        } else if (event.verb == ScriptVerb::Host) {
            if (args.empty()) return fail("host takes a METHOD");
            event.name = args[0];
            event.args.assign(args.begin() + 1, args.end());
            std::string reason;
            if (!isScriptableHostMethod(event.name, event.args.size(), &reason)) return fail(reason);
            if (isBooleanMethod(event.name) && event.args.size() == 1 && event.args[0] != "true" && event.args[0] != "false")
                return fail("host " + event.name + " takes true or false");
        } else {
            if (args.size() != verb->second.numbers)
                return fail(tokens[1] + " takes " + std::to_string(verb->second.numbers) + " number(s)");
            // Starts zeroed, so verbs without numbers, such as back and quit, end up with from at
            // (0, 0).
            double n[5] = {};
            // The coordinate limit covers the first four numbers. The fifth is drag's seconds,
            // which has its own bounds below.
            for (size_t i = 0; i < args.size(); ++i)
                if (!parseDecimal(args[i], n[i]) || (i < 4 && std::fabs(n[i]) > kMaxCoordinate))
                    return fail("bad number '" + args[i] + "'");
            event.from = {static_cast<float>(n[0]), static_cast<float>(n[1])};
            if (event.verb == ScriptVerb::Drag) {
                event.to = {static_cast<float>(n[2]), static_cast<float>(n[3])};
                event.seconds = n[4];
                if (event.seconds < 0.0) return fail("drag SECONDS must not be negative");
                if (event.seconds > kMaxDragSeconds)
                    return fail("drag SECONDS may be at most " + std::to_string(static_cast<int>(kMaxDragSeconds)));
            }
        }
        result.events.push_back(std::move(event));
    }
    return result;
}

// The frame length must be greater than zero, as drag durations are divided by it.
std::vector<ScriptInput> expandToInputs(const std::vector<ScriptEvent>& events, double frame) {
    std::vector<ScriptInput> inputs;
    for (const ScriptEvent& e : events) {
        switch (e.verb) {
            case ScriptVerb::Tap:
                inputs.push_back({e.time, &e, ScriptInput::Down, e.from});
                inputs.push_back({e.time + frame, &e, ScriptInput::Up, e.from});
                break;
            case ScriptVerb::Drag: {
                // A drag of 0.5 s at a frame of 0.1 s makes 5 moves: down at T, moves from T+0.1
                // to T+0.5, up at T+0.6. A drag of 0 s still gets one move, so the pointer travels
                // to the end point before it is released.
                const int moves = std::max(1, static_cast<int>(std::lround(e.seconds / frame)));
                inputs.push_back({e.time, &e, ScriptInput::Down, e.from});
                for (int k = 1; k <= moves; ++k) {
                    // Runs from 1/moves up to 1, so the last move reaches the end of the line one
                    // frame before the up.
                    const float f = static_cast<float>(k) / static_cast<float>(moves);
                    inputs.push_back({e.time + k * frame, &e, ScriptInput::Move, e.from + (e.to - e.from) * f});
                }
                inputs.push_back({e.time + (moves + 1) * frame, &e, ScriptInput::Up, e.to});
                break;
            }
            case ScriptVerb::Down: inputs.push_back({e.time, &e, ScriptInput::Down, e.from}); break;
            case ScriptVerb::Move: inputs.push_back({e.time, &e, ScriptInput::Move, e.from}); break;
            case ScriptVerb::Up: inputs.push_back({e.time, &e, ScriptInput::Up, e.from}); break;
            // Phase 0 is also the value of Down, so a reader must ask isTouch() before trusting
            // the phase.
            default: inputs.push_back({e.time, &e, 0, {}}); break;
        }
    }
    // Expanded taps and drags may overlap later lines; keep the order stable by time.
    std::stable_sort(inputs.begin(), inputs.end(),
                     [](const ScriptInput& a, const ScriptInput& b) { return a.time < b.time; });
    return inputs;
}

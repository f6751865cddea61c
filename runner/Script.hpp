#pragma once
// Input scripts for the runner: one event per line, `T VERB ARGS`, T in game seconds since launch
// or `+D` after the previous line; `#` starts a comment. Coordinates are design units, y up.
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vec2.hpp"

enum class ScriptVerb { Tap, Down, Move, Up, Drag, Back, Background, Foreground, Shot, Host, Quit };

struct ScriptEvent {
    double time = 0.0;          ///< Game seconds since launch.
    ScriptVerb verb = ScriptVerb::Tap;
    zv::Vec2 from, to;          ///< Tap/down/move/up use `from`; drag goes from `from` to `to`.
    double seconds = 0.0;       ///< Drag duration.
    std::string name;           ///< Shot name, or the host callback's method.
    std::vector<std::string> args;  ///< Host callback arguments.
    int line = 0;               ///< Source line, for messages.
};

struct ScriptError {
    int line = 0;
    std::string reason;
};

/// Bounds of what a script or the command line may ask for: beyond them a run would allocate
/// without end or never finish.
inline constexpr double kMaxScriptSeconds = 360000.0;  ///< 100 game hours
inline constexpr double kMaxDragSeconds = 600.0;
inline constexpr double kMaxCoordinate = 1e6;          ///< design units, far off any screen
inline constexpr size_t kMaxScriptEvents = 1000000;
inline constexpr size_t kMaxScriptBytes = 64u << 20;

/// A plain decimal number: optional sign, digits with an optional point, optional exponent.
/// Hex, "inf", "nan" and anything with trailing text are refused.
bool parseDecimal(const std::string& token, double& out);

/// Parses a whole script; the first malformed line gives an error and no events.
struct ScriptParseResult {
    std::vector<ScriptEvent> events;
    std::optional<ScriptError> error;
};
ScriptParseResult parseScript(const std::string& text);

/// The host callbacks a script may invoke, and how many arguments each takes.
bool isScriptableHostMethod(const std::string& method, size_t argumentCount, std::string* reason);

/// One low-level input of the frame it falls in.
struct ScriptInput {
    enum Phase { Down = 0, Move = 1, Up = 2 };
    double time;
    const ScriptEvent* event;
    int phase;  ///< for touches; 0 for every other event
    zv::Vec2 at;

    [[nodiscard]] bool isTouch() const {
        return event->verb == ScriptVerb::Tap || event->verb == ScriptVerb::Drag || event->verb == ScriptVerb::Down ||
               event->verb == ScriptVerb::Move || event->verb == ScriptVerb::Up;
    }
};
/// The events as inputs, ordered by time (stable): a tap is a down and an up one `frame` later, a
/// drag a down, one move a frame along the line and an up; every other event stands as it is.
/// The inputs point into `events`.
std::vector<ScriptInput> expandToInputs(const std::vector<ScriptEvent>& events, double frame);

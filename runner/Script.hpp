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

/// Parses a whole script; the first malformed line gives an error and no events.
struct ScriptParseResult {
    std::vector<ScriptEvent> events;
    std::optional<ScriptError> error;
};
ScriptParseResult parseScript(const std::string& text);

/// The host callbacks a script may invoke, and how many arguments each takes.
bool isScriptableHostMethod(const std::string& method, size_t argumentCount, std::string* reason);

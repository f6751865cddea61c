/*
 * Supplies a fixed table of named moments, each a function that drives a bench::Session to the
 * point where its frame is worth recording. Some moments open a scene and let game time pass,
 * others tap their way in, and the activity ones replay an end-to-end script up to a named shot.
 * The helpers above the table share this work and pass setup through globals such as RunningLevel,
 * isHindi and TotalViewPlay, which are assigned before the scene is opened. Trouble on the way is
 * reported through the session's fail().
 */
#pragma once
// The frames both backends are held to, and measured on: the menus, the popups and every ritual
// scene, reached as a player reaches them (the ritual scenes through their tour scripts). Each
// moment records one frame's draw list with bench::Session, so the two backends draw the very
// same commands.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/scenes/SceneCapture.hpp"
#include "bridge/NativeCallbacks.hpp"
#include "core/Globals.hpp"
#include "core/Navigation.hpp"
#include "engine/base/Random.hpp"
#include "engine/render/Sprite.hpp"
#include "menus/LevelScreen3.hpp"
#include "menus/MainScreenPostWed.hpp"
#include "runner/Script.hpp"

namespace zv::gltest {

// A node's position is given in its parent's space, so the parent does the conversion. The result
// is the point where the node's anchor lies, and a node without a parent is taken to be in world
// space already.
inline Vec2 onScreen(const Node* node) {
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// Plays tests/e2e/<file> as the runner does (its "#!" options first, a tap one frame long, a drag
// one move a frame) up to the frame of its shot `shot`.
inline void playScript(bench::Session& s, const std::string& file, const std::string& shot) {
    constexpr double kFrame = 1.0 / 60.0;
    std::ifstream in(std::string(ZV_SOURCE_DIR) + "/tests/e2e/" + file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    const ScriptParseResult parsed = parseScript(all);
    // A file that did not open reads as empty text and may parse without error, so the stream is
    // checked as well as the parser's result.
    if (!in || parsed.error) return s.fail("cannot play " + file);
    // rfind with start 0 matches at the very beginning only. The count drops the two characters of
    // "#!" from the newline's position; with no newline, npos - 2 is still larger than the text,
    // so the rest of it is taken.
    std::istringstream options(all.rfind("#!", 0) == 0 ? all.substr(2, all.find('\n') - 2) : std::string());
    int level = 0;
    std::string scene = "IntroductionScreen";
    Random::seed(0x2026'1223ull);  // the runner's seed when the script names none
    // Seeding comes before this loop so that a --seed option replaces the default. Words that are
    // not a known option are skipped one at a time.
    for (std::string word, value; options >> word;) {
        if (word == "--level" && options >> value) level = std::atoi(value.c_str());
        else if (word == "--scene" && options >> value) scene = value;
        else if (word == "--seed" && options >> value) Random::seed(std::strtoull(value.c_str(), nullptr, 10));
        else if (word == "--screen" && options >> value) {
            int w = 0, h = 0;
            // The value handed on is 4:3 divided by the screen's own aspect: 1920x1080 gives
            // 1.3333 / 1.7778 = 0.75. The cast keeps w / h from being an integer division, and
            // sizes of zero or less are ignored.
            if (std::sscanf(value.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0)
                hostcb::ScreenResolution(std::to_string((4.0 / 3.0) / (static_cast<double>(w) / h)), "1.0");
        }
    }
    // Zero means that no --level was given or that atoi found no number in it.
    if (level == 0) return s.fail(file + " starts on no level");
    RunningLevel = level;
    s.open(scene);
    // Negative means not found, since a shot at time 0 is valid. The search does not stop at a
    // match, so the last shot of that name counts.
    double shotAt = -1;
    for (const ScriptEvent& e : parsed.events)
        if (e.verb == ScriptVerb::Shot && e.name == shot) shotAt = e.time;
    std::vector<ScriptInput> steps;
    for (const ScriptInput& input : expandToInputs(parsed.events, kFrame))
        if (input.isTouch()) steps.push_back(input);
    if (shotAt < 0) return s.fail(file + " has no shot " + shot);
    // Session::capture steps one frame before it records.
    const auto stop = static_cast<uint64_t>(std::max<long>(std::lround(shotAt / kFrame) - 1, 0));
    // A shot at 0.5 s lies on frame 30, so 29 frames are played here and the capture steps the
    // 30th. A shot at time 0 would give -1, which is held at 0 before the unsigned cast.
    size_t next = 0;
    for (uint64_t frame = 0; frame < stop; ++frame) {
        const double now = static_cast<double>(frame) * kFrame;
        // Sends every input that is due by this frame before stepping it, so several may land in
        // one frame. The small margin keeps an input on a frame boundary from slipping a frame
        // through rounding.
        for (; next < steps.size() && steps[next].time <= now + 1e-9; ++next) {
            const ScriptInput& st = steps[next];
            if (st.phase == 0) s.harness().touchDown(st.at);
            else if (st.phase == 1) s.harness().touchMove(st.at);
            else s.harness().touchUp(st.at);
        }
        s.frames(1);
    }
}

// Opens the book and waits up to six seconds for spread 2 with no sheet turning. Null means there
// is no book at all; a book that did not settle is reported as a failure but still returned.
inline LevelScreen3* bookAtRest(bench::Session& s) {
    s.open("LevelScreen3");
    auto* book = s.harness().findOf<LevelScreen3>();
    if (!book) {
        s.fail("no book");
        return nullptr;
    }
    if (!s.until([&] { return book->spreadIndex() == 2 && book->activeSheet() < 0; }, 6.0)) s.fail("book did not settle");
    s.advance(1.1);
    return book;
}

// The level is set before the scene opens, so that it is in place while the scene is being built.
inline void activity(bench::Session& s, const char* scene, int level, double seconds) {
    RunningLevel = level;
    s.open(scene);
    s.advance(seconds);
}

/// Every moment, in the order the game shows them.
inline const std::vector<bench::Moment>& sceneMoments() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<bench::Moment> table = {
        {"Home/dancer", [](bench::Session& s) {
             s.open("MainScreenPostWed");
             s.advance(1.5);
             if (auto* home = s.harness().findOf<MainScreenPostWed>()) s.tap(onScreen(home->englishButton()));
             s.advance(3.0);
         }},
        {"Home/language-popup", [](bench::Session& s) { s.open("MainScreenPostWed"); s.advance(3.0); }},
        {"Book/rest", [](bench::Session& s) { bookAtRest(s); }},
        {"Book/mid-turn", [](bench::Session& s) {
             if (LevelScreen3* book = bookAtRest(s)) {
                 s.tap(onScreen(book->previousButton()));
                 // 14 frames are about 0.23 s after the tap, which stops the picture while the
                 // sheet is still turning.
                 s.frames(14);
             }
         }},
        {"Book/rate-us", [](bench::Session& s) { TotalViewPlay = 2; s.open("LevelScreen3"); s.advance(2.6); }},
        {"Intro/38-en", [](bench::Session& s) { RunningLevel = 38; s.open("IntroductionScreen"); s.advance(1.0); }},
        {"Intro/41-hi", [](bench::Session& s) {
             RunningLevel = 41;
             isHindi = true;
             s.open("IntroductionScreen");
             s.advance(1.0);
         }},
        {"Complete/over-farewell", [](bench::Session& s) {
             activity(s, "VidayView", 38, 2.0);
             if (Node* layer = s.layer()) openCompletePopup(layer);
             s.advance(1.0);
         }},
        {"Exit/over-house-entry", [](bench::Session& s) {
             activity(s, "GruhPravesh", 39, 2.0);
             if (Node* layer = s.layer()) openExitPopup(layer);
             s.advance(1.0);
         }},
        {"Farewell/two-pairs", [](bench::Session& s) { playScript(s, "10-farewell.script", "09-2-grandfather-arrived"); }},
        {"HouseEntry/rice", [](bench::Session& s) { playScript(s, "11-house-entry.script", "kick"); }},
        {"RingBowl/milk-pour", [](bench::Session& s) { playScript(s, "12-ring-won.script", "03-pouring"); }},
        {"RingContest/both-hands", [](bench::Session& s) { playScript(s, "12-ring-won.script", "15-searching"); }},
        {"Decoration/panel", [](bench::Session& s) { playScript(s, "13-decoration.script", "backdrop-options"); }},
        {"Prank/wave", [](bench::Session& s) { playScript(s, "14-prank-won.script", "grandfather"); }},
        {"Prank/photo", [](bench::Session& s) { playScript(s, "14-prank-won.script", "photo"); }},
    };
    return table;
}

}  // namespace zv::gltest

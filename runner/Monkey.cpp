/*
 * Plays the game at random through the callbacks in m_hands and watches that it stays within
 * limits. For each frame act() first sends the touches and host calls that have come due in
 * m_pending, then either jumps to a rarely seen scene or starts a new action, which queues its
 * later steps in the same list. m_busyUntil keeps two finger gestures from overlapping. check()
 * belongs after act(), whose frame number it uses; it counts scene visits, which steer the next
 * jump, and returns false with m_failure set when a limit is broken. summary() turns the totals
 * into one line of text.
 */
#include "runner/Monkey.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/SceneRegistry.hpp"
#include "core/Globals.hpp"
#include "core/Navigation.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/storage/UserDefault.hpp"

namespace {

// The class name of the running scene's layer (through a transition to its incoming scene).
std::string runningSceneName() {
    // A scene's first child stands for its layer, and a scene without children gives its own type
    // name. No running scene gives an empty string.
    zv::Scene* scene = zv::Director::getInstance()->getRunningScene();
    if (scene && scene->isTransition() && scene->getInScene()) scene = scene->getInScene();
    if (!scene) return "";
    return scene->getChildren().empty() ? scene->typeName() : scene->getChildren().front()->typeName();
}

// The level a ritual scene belongs to (it reads RunningLevel when it unlocks the next one).
int levelOf(const std::string& scene) {
    // Scenes that aren't listed give 0, which jump() takes as leave to draw any level.
    static const std::map<std::string, int> levels = {{"VidayView", 38},    {"GruhPravesh", 39},
                                                      {"RingFinding1", 40}, {"RingFinding2", 40},
                                                      {"Reception_Decoration", 41}, {"Prank_view", 41}};
    const auto it = levels.find(scene);
    return it == levels.end() ? 0 : it->second;
}

// An invisible node hides its whole subtree. A node without area is left out itself, but its
// children are still visited, since plain containers often have no size. Opacity plays no part.
void visibleNodes(zv::Node* node, std::vector<zv::Node*>& out) {
    if (!node->isVisible()) return;
    const zv::Size size = node->getContentSize();
    if (size.width > 0.0f && size.height > 0.0f) out.push_back(node);
    for (zv::Node* child : node->getChildren()) visibleNodes(child, out);
}

// Host callbacks with the values a host sends and some it should not.
struct HostCall {
    const char* method;
    std::vector<std::string> args;
};
const std::vector<HostCall>& hostCalls() {
    // Built once, on the first call. An entry that appears more than once, such as getReward, gets
    // a larger share of the draws in callHost().
    static const std::vector<HostCall> calls = {
        {"ScreenResolution", {"0.75", "1.0"}}, {"ScreenResolution", {"0.6", "1"}}, {"ScreenResolution", {"1", "1"}},
        {"ScreenResolution", {"0.5625", "1.0"}}, {"ScreenResolution", {"0", "0"}}, {"ScreenResolution", {"-0", "x"}},
        {"ScreenResolution", {"-1", "1"}}, {"ScreenResolution", {"1e-30", ""}}, {"ScreenResolution", {"1e30", "1"}},
        {"ScreenResolution", {"nan", "nan"}}, {"ScreenResolution", {"abc", "def"}},
        {"getReward", {}}, {"getReward", {}},
        {"isRewardedVideoAdDisplayFromService", {"true"}}, {"isRewardedVideoAdDisplayFromService", {"false"}},
        {"isAdLoadFirstTimeAtLevelFromService", {"true"}}, {"isAdLoadFirstTimeAtLevelFromService", {"false"}},
        {"isMoreAppShowFromService", {"true"}}, {"isMoreAppShowFromService", {"false"}},
        {"isshowFullAdAtLevelScreenFromService", {"true"}}, {"isshowFullAdAtLevelScreenFromService", {"false"}},
        {"getMorePath", {""}}, {"getMorePath", {"/nonexistent/more.png"}}, {"getMorePath", {"../../etc/passwd"}},
        {"getMorePath", {std::string(300, 'x') + ".png"}},
        {"PauseView", {}}, {"ResumeView", {}},
        {"isSoundFIleExist", {""}}, {"isSoundFIleExist", {"MP3/none.mp3"}}, {"isSoundFIleExist", {"../x"}},
        {"isAdColonyAdAvailable", {}}, {"AdColonyVideoShown", {}}, {"GetAccessModifier", {}}, {"getKeyValue", {}},
        {"FullAdClosedCallback", {"true"}}, {"FullAdClosedCallback", {"false"}}, {"ScaleMyView", {"2"}},
        {"videoFailCallback", {}}, {"saveShareCallback", {}}, {"DeviceAPIVersionReturn", {}},
        // getMountFilePath is left out: it replaces every search path, which a host does only
        // with a real expansion file.
    };
    return calls;
}

}  // namespace

// The generator has to be seeded before chance() is used in the body. A draw of 0.5 puts the first
// jump at 5 + 10 = 15 s.
Monkey::Monkey(uint64_t seed, Hands hands, Limits limits)
    : m_rng(seed), m_hands(std::move(hands)), m_limits(limits) {
    registerGameScenes();
    m_nextJump = 5.0 + chance() * 20.0;
}

// Keeps m_pending sorted by frame, which act() relies on when it looks only at the front.
// upper_bound places a new entry behind those of the same frame, so they run in the order they
// were added: with 10, 12, 12 waiting, another 12 goes last and an 11 goes second.
void Monkey::later(uint64_t frame, std::function<void()> run) {
    const auto at = std::upper_bound(m_pending.begin(), m_pending.end(), frame,
                                     [](uint64_t f, const Pending& p) { return f < p.frame; });
    m_pending.insert(at, Pending{frame, std::move(run)});
}

zv::Vec2 Monkey::anywhere() {
    // A little beyond the design area too: wide screens show more than 1024 units.
    const zv::Size win = zv::Director::getInstance()->getWinSize();
    // x runs from -0.2 to 1.2 window widths and y from -0.05 to 1.05 heights. For a width of 1024
    // that is about -205 to 1229.
    return {static_cast<float>(-0.2 * win.width + chance() * 1.4 * win.width),
            static_cast<float>(-0.05 * win.height + chance() * 1.1 * win.height)};
}

// Picks among the visible nodes that have a size, the scene itself included if it has one, and
// falls back to anywhere() when there are none. The point is fixed now, so a node that moves
// before the touch is sent may be missed.
zv::Vec2 Monkey::onSomething() {
    zv::Scene* scene = zv::Director::getInstance()->getRunningScene();
    std::vector<zv::Node*> nodes;
    if (scene) visibleNodes(scene, nodes);
    if (nodes.empty()) return anywhere();
    const zv::Node* node = nodes[static_cast<size_t>(between(0, static_cast<int>(nodes.size()) - 1))];
    // Both factors run from 0.25 to 0.75, so on a node 200 wide the point lies between 50 and 150.
    const zv::Size size = node->getContentSize();
    // Somewhere on it, mostly near its middle.
    return node->convertToWorldSpace({static_cast<float>(size.width * (0.25 + 0.5 * chance())),
                                      static_cast<float>(size.height * (0.25 + 0.5 * chance()))});
}

// Each tap takes two frames, a press and a release. Two taps from frame 100 are queued as press
// 100, release 101, press 102, release 103, and the finger is free again at 104.
void Monkey::tapAt(uint64_t frame, zv::Vec2 at, int repeats) {
    for (int i = 0; i < repeats; ++i) {
        const uint64_t down = frame + static_cast<uint64_t>(2 * i);
        later(down, [this, at] { m_hands.touch(zv::TouchPhase::Began, at); });
        later(down + 1, [this, at] { m_hands.touch(zv::TouchPhase::Ended, at); });
    }
    m_events += static_cast<uint64_t>(repeats);
    m_busyUntil = frame + static_cast<uint64_t>(2 * repeats);
}

void Monkey::dragFrom(uint64_t frame, zv::Vec2 from, zv::Vec2 to, int frames) {
    later(frame, [this, from] { m_hands.touch(zv::TouchPhase::Began, from); });
    for (int k = 1; k <= frames; ++k) {
        // Equal steps that end on the target: a drag from x 0 to 100 over 4 frames passes 25, 50,
        // 75 and 100.
        const zv::Vec2 at = from + (to - from) * (static_cast<float>(k) / static_cast<float>(frames));
        later(frame + static_cast<uint64_t>(k), [this, at] { m_hands.touch(zv::TouchPhase::Moved, at); });
    }
    // Now and then the system takes the touch away instead of the finger lifting.
    const zv::TouchPhase end = chance() < 0.05 ? zv::TouchPhase::Cancelled : zv::TouchPhase::Ended;
    // The touch ends one frame after the last move. How it ends is drawn when the drag is queued,
    // not when it finishes.
    later(frame + static_cast<uint64_t>(frames) + 1, [this, to, end] { m_hands.touch(end, to); });
    ++m_events;
    m_busyUntil = frame + static_cast<uint64_t>(frames) + 2;
}

// The call goes out at once instead of through the queue and leaves m_busyUntil alone, so a finger
// action can start on the next frame, even while the game is paused.
void Monkey::callHost(uint64_t frame) {
    const HostCall& call = hostCalls()[static_cast<size_t>(between(0, static_cast<int>(hostCalls().size()) - 1))];
    m_hands.host(call.method, call.args);
    ++m_events;
    // The method is a plain character pointer, so it is wrapped in a string to compare the text
    // and not the address.
    if (std::string(call.method) == "PauseView") {
        // A host that pauses resumes when the activity comes back.
        ++m_pausedByHost;
        // The resume comes 1 to 180 frames later. While it waits in m_pending, act() can't jump,
        // so the pause is over before the scene changes.
        later(frame + static_cast<uint64_t>(between(1, 180)), [this] {
            m_hands.host("ResumeView", {});
            if (m_pausedByHost > 0) --m_pausedByHost;
        });
    }
}

void Monkey::startAction(uint64_t frame) {
    // One draw picks the action and the limits add up. With an even draw from 0 to 1 the shares
    // are 32% tap on a node, 18% tap anywhere, 16% drag, 8% rapid taps, 3% long press, 4% back, 2%
    // background, 6% host call and 11% nothing.
    const double pick = chance();
    if (pick < 0.32) {
        tapAt(frame, onSomething(), 1);
    } else if (pick < 0.50) {
        tapAt(frame, anywhere(), 1);
    } else if (pick < 0.66) {
        const zv::Vec2 from = chance() < 0.6 ? onSomething() : anywhere();
        dragFrom(frame, from, chance() < 0.5 ? onSomething() : anywhere(), between(1, 60));
    } else if (pick < 0.74) {
        tapAt(frame, chance() < 0.7 ? onSomething() : anywhere(), between(2, 8));  // rapid repeats
    } else if (pick < 0.77) {
        // A long press, lifted later.
        const zv::Vec2 at = onSomething();
        const int hold = between(20, 240);
        // Queued by hand because tapAt() releases after a single frame.
        later(frame, [this, at] { m_hands.touch(zv::TouchPhase::Began, at); });
        later(frame + static_cast<uint64_t>(hold), [this, at] { m_hands.touch(zv::TouchPhase::Ended, at); });
        ++m_events;
        m_busyUntil = frame + static_cast<uint64_t>(hold) + 1;
    } else if (pick < 0.81) {
        m_hands.back();
        ++m_events;
    } else if (pick < 0.83) {
        // The flag stays set until the queued return has run, so a second trip to the background
        // can't start inside the first.
        if (!m_inBackground) {
            m_inBackground = true;
            m_hands.background();
            ++m_events;
            later(frame + static_cast<uint64_t>(between(1, 120)), [this] {
                m_hands.foreground();
                m_inBackground = false;
                ++m_events;
            });
        }
    } else if (pick < 0.89) {
        callHost(frame);
    }
    // Otherwise the child looks at the screen for a moment.
}

void Monkey::jump(double now) {
    // The scene seen least so far (ties broken at random), entered the way navigation does.
    const std::vector<std::string> names = registeredSceneNames();
    std::vector<std::string> least;
    // The largest unsigned value, so the first scene always replaces it.
    unsigned fewest = ~0u;
    for (const std::string& name : names) {
        const auto it = m_visits.find(name);
        const unsigned seen = it == m_visits.end() ? 0 : it->second;
        // The comma keeps both steps under the one condition. With scenes seen 2, 1 and 1 times
        // the list becomes the first, is cleared for the second, and ends as the second and third.
        if (seen < fewest) least.clear(), fewest = seen;
        if (seen == fewest) least.push_back(name);
    }
    // With no registered scenes there is nothing to draw from, and between(0, -1) would have no
    // valid result.
    if (least.empty()) return;
    const std::string target = least[static_cast<size_t>(between(0, static_cast<int>(least.size()) - 1))];

    auto& store = zv::UserDefault::instance();
    // Three starting states: below 0.3 the store is wiped, below 0.6 every level is unlocked, and
    // otherwise the progress stays as play has left it.
    const double mode = chance();
    if (mode < 0.3) {
        store.reset();  // a first launch
    } else if (mode < 0.6) {
        for (int id = kFirstLevel; id <= kLastLevel; ++id) store.setBoolForKey(unlockKey(id), true);
        store.flush();
    }
    const int level = levelOf(target);
    // Set before goToScene() so that the new scene finds the right level. A scene without a fixed
    // level gets a random one.
    RunningLevel = level ? level : between(kFirstLevel, kLastLevel);
    if (m_inBackground) {
        m_hands.foreground();
        m_inBackground = false;
    }
    // A paused director is resumed the way a host would do it, so the next scene doesn't start
    // frozen.
    if (zv::Director::getInstance()->isPaused()) m_hands.host("ResumeView", {});
    const double how = chance();
    const SceneChange change = how < 0.4 ? SceneChange::cut() : how < 0.7 ? SceneChange::fade(0.5f) : SceneChange::roundFade(0.5f);
    goToScene(target, change);
    ++m_jumps;
    m_jumpDue = false;
    // The next jump is due at least 8 s from now; a draw of 0.5 makes it 23 s.
    m_nextJump = now + 8.0 + chance() * 30.0;
}

void Monkey::act(uint64_t frame, double now) {
    m_frame = frame;
    while (!m_pending.empty() && m_pending.front().frame <= frame) {
        // Taken out and removed before it runs, because the callback may queue more entries and so
        // change the list. What startAction() queues for the current frame goes out on the next
        // call, as this loop is already over.
        std::function<void()> run = std::move(m_pending.front().run);
        m_pending.pop_front();
        run();
    }
    // Waiting for an empty queue lets a started touch or pause finish in the scene where it began.
    // The test comes before startAction(), so an overdue jump takes the first frame with nothing
    // queued.
    if ((m_jumpDue || now >= m_nextJump) && m_pending.empty()) {
        jump(now);
        return;
    }
    // About fifteen actions a second when the finger is free.
    if (frame >= m_busyUntil && chance() < 0.3) startAction(frame);
}

bool Monkey::check(double now) {
    zv::Director* director = zv::Director::getInstance();
    char where[96];
    std::snprintf(where, sizeof where, " at %.3f s", now);
    zv::Scene* scene = director->getRunningScene();
    if (!scene) {
        m_failure = std::string("no running scene") + where;
        return false;
    }
    const std::string name = runningSceneName();
    // A visit counts when the name changes, not for each frame. Re-entering the same scene
    // directly adds nothing.
    if (name != m_lastScene) {
        ++m_visits[name];
        m_lastScene = name;
    }
    const size_t nodes = countNodes(scene);
    // Updated before the limit is tested, so the summary includes the count that broke it.
    m_peakNodes = std::max(m_peakNodes, nodes);
    if (nodes > m_limits.maxNodes) {
        m_failure = "the scene " + name + " holds " + std::to_string(nodes) + " nodes (more than " +
                    std::to_string(m_limits.maxNodes) + ")" + where;
        return false;
    }
    // Memory is read from a system file, so it is checked only on every 60th frame number; a short
    // peak in between can go unseen here.
    if (m_frame % 60 == 0) {
        const size_t mb = residentKb() / 1024;
        if (mb > m_limits.maxResidentMb) {
            m_failure = "resident memory " + std::to_string(mb) + " MB (more than " +
                        std::to_string(m_limits.maxResidentMb) + ")" + where + " in " + name;
            return false;
        }
    }
    return true;
}

std::string Monkey::summary(double gameSeconds) const {
    const std::vector<std::string> names = registeredSceneNames();
    size_t visited = 0;
    std::string missing;
    for (const std::string& name : names) {
        // Goes through the registered names because m_visits may also hold scenes that aren't
        // registered.
        if (m_visits.count(name)) ++visited;
        else missing += " " + name;
    }
    char line[512];
    std::snprintf(line, sizeof line,
                  "monkey: %llu events, %zu of %zu scenes visited, %.1f game seconds (%llu jumps, %llu quits asked, "
                  "peak %zu nodes, peak memory %zu MB)",
                  static_cast<unsigned long long>(m_events), visited, names.size(), gameSeconds,
                  static_cast<unsigned long long>(m_jumps), static_cast<unsigned long long>(m_quits), m_peakNodes,
                  peakResidentKb() / 1024);
    // The list of missed scenes can outgrow the fixed buffer, so it is joined on as a string
    // afterwards.
    return missing.empty() ? line : std::string(line) + "; not visited:" + missing;
}

// Counts the root too, and hidden nodes as well: a root with two children, one of which has a
// child, gives 4.
size_t Monkey::countNodes(const zv::Node* root) {
    size_t n = 1;
    for (const zv::Node* child : root->getChildren()) n += countNodes(child);
    return n;
}

size_t Monkey::residentKb() {
    std::ifstream statm("/proc/self/statm");
    // On Linux the first field is the total size and the second the resident part, both in pages.
    // With 4096-byte pages, 1000 pages are 4000 KB. A failed read gives 0, which passes the memory
    // limit.
    size_t pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0;
    return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE)) / 1024;
}

size_t Monkey::peakResidentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // Searching backwards from position 0 can match only at the start of the line. VmHWM is
        // the highest resident size so far, in kB, and the six characters of the label are cut off
        // before the number is read.
        if (line.rfind("VmHWM:", 0) != 0) continue;
        std::istringstream words(line.substr(6));
        size_t kb = 0;
        words >> kb;
        return kb;
    }
    return 0;
}

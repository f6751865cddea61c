#pragma once
// A seeded random player for the headless runner: taps and drags anywhere and on what is on the
// screen, rapid repeats, long presses, back, background and foreground, host callbacks with
// ordinary and odd values, and every so often a jump to the scene it has seen least (with the
// store emptied, left, or with every level open). After every frame it checks that the game
// still stands: a running scene, a bounded node count, bounded memory.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/events/Touch.hpp"
#include "engine/math/Vec2.hpp"

namespace zv { class Node; }

class Monkey {
public:
    /// What the monkey does to the game; the runner binds these.
    struct Hands {
        std::function<void(zv::TouchPhase, zv::Vec2)> touch;
        std::function<void()> back;
        std::function<void()> background;
        std::function<void()> foreground;
        std::function<void(const std::string& method, const std::vector<std::string>& args)> host;
    };
    /// Limits the invariants hold the game to.
    struct Limits {
        size_t maxNodes = 20000;
        size_t maxResidentMb = 3072;
    };

    Monkey(uint64_t seed, Hands hands, Limits limits);

    /// Acts for the frame at `now` game seconds (before the frame is stepped).
    void act(uint64_t frame, double now);
    /// Checks the invariants after the frame; false with `failure()` set when one is broken.
    bool check(double now);
    /// The game asked to leave: the monkey jumps to another scene in the next frame instead.
    void noteQuit() {
        m_jumpDue = true;
        ++m_quits;
    }

    [[nodiscard]] const std::string& failure() const { return m_failure; }
    /// One line: events, scenes visited, game seconds, peaks.
    [[nodiscard]] std::string summary(double gameSeconds) const;
    [[nodiscard]] uint64_t events() const { return m_events; }
    [[nodiscard]] const std::map<std::string, unsigned>& visits() const { return m_visits; }

    /// The nodes below `root` (itself included).
    static size_t countNodes(const zv::Node* root);
    /// Resident memory of this process now and at its peak, in kB (0 when unknown).
    static size_t residentKb();
    static size_t peakResidentKb();

private:
    struct Pending {
        uint64_t frame;
        std::function<void()> run;
    };
    void later(uint64_t frame, std::function<void()> run);
    void startAction(uint64_t frame);
    void tapAt(uint64_t frame, zv::Vec2 at, int repeats);
    void dragFrom(uint64_t frame, zv::Vec2 from, zv::Vec2 to, int frames);
    void callHost(uint64_t frame);
    void jump(double now);
    [[nodiscard]] zv::Vec2 anywhere();
    [[nodiscard]] zv::Vec2 onSomething();
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_rng); }
    double chance() { return std::uniform_real_distribution<double>(0.0, 1.0)(m_rng); }

    std::mt19937_64 m_rng;
    Hands m_hands;
    Limits m_limits;
    std::deque<Pending> m_pending;  // kept in frame order
    uint64_t m_busyUntil = 0;       // no new gesture before this frame (one finger)
    uint64_t m_frame = 0;
    double m_nextJump = 0.0;
    bool m_jumpDue = false;
    int m_pausedByHost = 0;         // PauseView calls whose ResumeView is still to come
    bool m_inBackground = false;

    uint64_t m_events = 0;
    uint64_t m_jumps = 0;
    uint64_t m_quits = 0;
    std::map<std::string, unsigned> m_visits;  // entries into each scene, by class name
    std::string m_lastScene;
    size_t m_peakNodes = 0;
    std::string m_failure;
};

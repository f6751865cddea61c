#pragma once
// What the Java side hands the engine from whatever thread it runs on, held until the engine's
// thread takes it. The one lock of the game's code lives here: the queue only carries values,
// it never runs anything.
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/events/Touch.hpp"

namespace zv {

struct GlueCommand {
    enum class Kind { Touch, Key, Pause, Resume, LowMemory, Paths };
    Kind kind = Kind::Touch;
    TouchPhase phase = TouchPhase::Began;  ///< Touch
    int id = 0;                            ///< Touch: the pointer id; Key: the engine's key code
    float x = 0, y = 0;                    ///< Touch: surface pixels, origin top-left, y down
    bool pressed = false;                  ///< Key
    std::string first, second;             ///< Paths: the asset root and the writable folder
};

class GlueQueue {
public:
    /// More than this many commands waiting (frames stopped while moves keep coming) and further
    /// moves are dropped; begins, ends, keys and lifecycle commands are always kept.
    static constexpr size_t kMaxWaiting = 1024;

    /// Adds a command; false when a move was dropped.
    bool push(GlueCommand command) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_commands.size() >= kMaxWaiting && command.kind == GlueCommand::Kind::Touch &&
            command.phase == TouchPhase::Moved)
            return false;
        m_commands.push_back(std::move(command));
        return true;
    }

    /// The oldest command, taken out; nothing when none waits.
    std::optional<GlueCommand> pop() {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_commands.empty()) return std::nullopt;
        GlueCommand front = std::move(m_commands.front());
        m_commands.pop_front();
        return front;
    }

    [[nodiscard]] size_t size() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_commands.size();
    }

    /// The thread that runs the game (the GL thread of the surface); set when the surface is made.
    void setEngineThread(std::thread::id id) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_engineThread = id;
    }
    [[nodiscard]] bool onEngineThread() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_engineThread && *m_engineThread == std::this_thread::get_id();
    }

private:
    mutable std::mutex m_mutex;
    std::deque<GlueCommand> m_commands;
    std::optional<std::thread::id> m_engineThread;
};

}  // namespace zv

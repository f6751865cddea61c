#pragma once
// Records the frames of real scenes: boots the game headless, opens a scene, drives it to a
// moment and keeps that frame's draw commands (with the textures they borrow) and the cost of
// the game's side of the frame (callbacks, actions, building the draw list).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefCounted.hpp"
#include "engine/render/DrawCommand.hpp"
#include "engine/render/Texture.hpp"
#include "engine/testing/Harness.hpp"

namespace zv::bench {

/// Frames Session::capture steps (and times) before the one it records.
constexpr int kCaptureWindow = 30;

/// One recorded frame.
struct CapturedFrame {
    std::string name;
    std::vector<DrawCommand> commands;   ///< In submission order; scissors filled in.
    std::vector<DrawCommand> previous;   ///< The frame just before, likewise.
    std::vector<Ref<Texture>> textures;  ///< Keeps every borrowed texture (of both) alive.
    Mat4 viewProjection;
    int width = 1024, height = 768;
    double updateMs = 0;                 ///< Median of the frames before the capture.
    double visitMs = 0;                  ///< Building the draw list, median likewise.
    std::string error;                   ///< Non-empty when the moment could not be reached.
};

/// A game session being driven to a moment.
class Session {
public:
    Session(int width, int height);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    /// Starts the game with `className` as its first scene (as the runner's shortcuts do).
    void open(const std::string& className);
    /// Replaces the running scene with `className` (no transition).
    void replace(const std::string& className);
    void advance(double seconds) { m_harness->advanceSeconds(seconds); }
    void frames(int count) { m_harness->advanceFrames(static_cast<uint64_t>(count)); }
    bool until(const std::function<bool()>& condition, double maxSeconds) {
        return m_harness->advanceUntil(condition, maxSeconds);
    }
    void tap(Vec2 at) { m_harness->tap(at); }
    /// Taps a node's centre in world space (its layer may be squeezed).
    void tapNode(const Node* node);
    Harness& harness() { return *m_harness; }
    /// The first child of the running scene (the scene's layer), or null.
    [[nodiscard]] Node* layer() const;
    void fail(std::string why) { if (m_error.empty()) m_error = std::move(why); }

    /// Steps `window` frames, timing each, and records the last frame's draw list and the one
    /// before it.
    CapturedFrame capture(const std::string& name, int window = kCaptureWindow);

private:
    std::unique_ptr<Harness> m_harness;
    std::string m_dataDir;
    int m_width, m_height;
    bool m_launched = false;
    std::string m_error;
};

/// A moment worth measuring: where to go and how to get to the busiest frame there.
struct Moment {
    const char* name;                       ///< "<scene>/<moment>", the benchmark's middle part
    std::function<void(Session&)> drive;    ///< Opens the scene and advances to the moment.
};

/// Runs `moment` in a fresh session and records its frame.
CapturedFrame captureMoment(const Moment& moment, int width, int height);

}  // namespace zv::bench

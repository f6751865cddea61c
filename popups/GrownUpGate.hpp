#pragma once
// The grown-ups' gate: every way out of the game (store pages, the maker's pages, the privacy
// policy, promoted apps) first asks for something a grown-up does at once and a young child does
// not: hold the round button for three seconds, as the panel says in the current language. Only
// then does the link run. A tap, a release before the time, a finger that slides off, the close
// button, a touch beside the panel or the back key closes the gate and the scene goes on exactly
// where it stopped: the gate freezes the running scene while it is open and thaws only what it
// froze.
#include <functional>
#include <vector>

#include "engine/base/RefCounted.hpp"
#include "engine/events/ListenerId.hpp"
#include "engine/events/Touch.hpp"
#include "engine/scene/Layer.hpp"

namespace zv {
class ProgressTimer;
class Sprite;
}  // namespace zv

class GrownUpGate : public zv::Layer {
public:
    /// How long the button must be held.
    static constexpr float kHoldSeconds = 3.0f;
    /// Drawn above everything of a scene (the promotion strips sit at 5000).
    static constexpr float kGlobalZ = 30000.0f;

    /// Opens the gate over the running scene. `onPassed` runs once a grown-up has held the button
    /// for kHoldSeconds, after the gate has gone and the scene runs again; `onClosed` (optional)
    /// runs when the gate closes without passing. While a gate is open a second ask is ignored
    /// and returns the open gate. Null when no scene runs.
    static GrownUpGate* ask(std::function<void()> onPassed, std::function<void()> onClosed = {});
    /// The open gate, or null.
    static GrownUpGate* current();

    bool init() override;
    /// Gone with its scene (replaced while the gate was open): lets go of what it froze.
    void onExit() override;
    ~GrownUpGate() override;
    [[nodiscard]] const char* typeName() const override { return "GrownUpGate"; }

    [[nodiscard]] zv::Sprite* holdButton() const { return m_hold; }
    [[nodiscard]] zv::Sprite* closeButton() const { return m_close; }
    [[nodiscard]] zv::Sprite* panel() const { return m_panel; }
    [[nodiscard]] zv::ProgressTimer* ring() const { return m_ring; }
    [[nodiscard]] bool isHolding() const { return m_holding; }

private:
    bool onBegan(const zv::Touch& touch);
    void onMoved(const zv::Touch& touch);
    void onEnded(const zv::Touch& touch);
    void startHold();
    void pass();
    void close(bool passed);
    void freeze(zv::Node* scene);
    void thaw();
    [[nodiscard]] bool inside(const zv::Node* node, const zv::Touch& touch) const;

    std::function<void()> m_onPassed;
    std::function<void()> m_onClosed;
    std::vector<zv::Ref<zv::Node>> m_frozen;
    zv::ListenerId m_touchListener;
    zv::ListenerId m_keyListener;
    zv::Sprite* m_dimmer = nullptr;
    zv::Sprite* m_panel = nullptr;
    zv::Sprite* m_hold = nullptr;
    zv::Sprite* m_close = nullptr;
    zv::ProgressTimer* m_ring = nullptr;
    bool m_holding = false;
    bool m_closing = false;
};

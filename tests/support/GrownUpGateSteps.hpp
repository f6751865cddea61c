#pragma once
// Passing the grown-ups' gate in a test the way a grown-up does: the finger down on its button,
// held past the time, then lifted.
#include "engine/testing/Harness.hpp"
#include "popups/GrownUpGate.hpp"

/// Holds the open gate's button until it passes; false when no gate is open.
inline bool passGrownUpGate(zv::Harness& harness) {
    GrownUpGate* gate = GrownUpGate::current();
    if (!gate) return false;
    const zv::Vec2 at = zv::Harness::centreOf(gate->holdButton());
    harness.touchDown(at);
    harness.advanceSeconds(GrownUpGate::kHoldSeconds + 0.1);
    harness.touchUp(at);
    return GrownUpGate::current() == nullptr;
}

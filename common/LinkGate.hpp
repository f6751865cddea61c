#pragma once
// The way a toolkit piece reaches the grown-ups' gate of the popups layer above it: every link
// out of the game goes through throughLinkGate. The gate installs itself; with none installed a
// link stays shut, so a way out can never open without it.
#include <functional>

using LinkGate = std::function<void(std::function<void()> open)>;

/// Installs the gate that guards every link (the popups layer does this at start).
void setLinkGate(LinkGate gate);
/// Runs `open` only once the installed gate has been passed; without a gate, never.
void throughLinkGate(std::function<void()> open);

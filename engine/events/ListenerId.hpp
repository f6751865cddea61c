#pragma once
// A handle to a registered event listener.
#include <cstdint>

namespace zv {

/// Index + generation, so a stale or removed handle is recognised and removing twice is a no-op.
/// The default value names no listener.
struct ListenerId {
    uint32_t index = 0;       ///< Slot + 1; 0 is null.
    uint32_t generation = 0;
    explicit operator bool() const { return index != 0; }
};

constexpr bool operator==(ListenerId a, ListenerId b) { return a.index == b.index && a.generation == b.generation; }

}  // namespace zv

#pragma once
// Setup state of one slot (a draw-order place that shows one attachment of a bone).
#include <string>

#include "engine/math/Color.hpp"

namespace zv::skeleton {

/// How a slot's attachment is composited.
enum class BlendMode { Normal, Additive, Multiply, Screen };

struct SlotData {
    std::string name;
    int index = 0;                 ///< Setup draw-order position (later slots draw on top).
    int bone = 0;                  ///< Index of the bone the slot follows.
    Color4F color;                 ///< Setup tint, straight alpha.
    std::string attachmentName;    ///< Attachment key visible in the setup pose; empty for none.
    BlendMode blendMode = BlendMode::Normal;
};

}  // namespace zv::skeleton

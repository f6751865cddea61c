#pragma once
// The standard touch feedback and attention pulses. Each runs one new action on the node and
// leaves the node's other actions running; targets are computed once, at the call.
#include "engine/math/Vec2.hpp"

namespace zv { class Node; }

/// Action tags the effects set.
constexpr int kTapEffectTag = 555;     ///< the inner pop sequence of TapEffect
constexpr int kMoveEffectTag = 5555;   ///< the eased moves
constexpr int kPulseEffectTag = 5556;  ///< the pulses

/// Pop to 1.1·u and settle at u (0.2 s each, back-out eased), whatever the scale was.
void TapEffect(zv::Node* node);
/// Endless pulse from the current scale (s, t) to (s + 0.1, t + 0.1) and back, 0.5 s each way.
void ScaleInOutEffect(zv::Node* node);
/// One press-in from (s, t) to (s − 0.1, t − 0.1) and back, 0.2 s each way.
void ScaleInOutEffectOnce(zv::Node* node);
/// Endless pulse between (1.1·sx, 1.1·sy) and (sx, sy), 0.5 s each way.
void ScaleInOutEffect1(zv::Node* node);
/// One pulse to (1.1·sx, 1.1·sy) and back to (sx, sy), 0.2 s each way.
void ScaleInOutEffectOnce1(zv::Node* node);
/// After `delay` s, a 1.0-s back-out move to `position`.
void MoveToPositionEffect(zv::Node* node, zv::Vec2 position, float delay);
/// After `delay` s the dragged tool glides home (1.0 s, sine-out) and is parked far away; the
/// resting tool shows again once that has happened.
void ToolBackToPositionEffect(zv::Node* draggedTool, zv::Node* restingTool, zv::Vec2 position, float delay);

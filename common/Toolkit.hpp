#pragma once
// Small helpers of the toolkit: formatted keys, hit tests and counters in the store.
#include <cstddef>
#include <string>

#include "engine/math/Vec2.hpp"

namespace zv { class Node; }

/// `format` with `value` in place of its one integer conversion (%d, %i, %u, %x, %X, %o, with
/// flags, width or precision; "%%" is a percent sign), e.g. ("Level_%d_Unlocked", 40).
/// Any other conversion is left as written and logged, so a bad format can never read memory.
std::string getFormatedString(const std::string& format, int value);

/// Whether `point` (in `area`'s space) lies in `object`'s box: its bounding box when `area` is
/// its parent, else its unscaled content box centred on its position carried into `area`'s space.
bool isObjectIntersect(zv::Vec2 point, const zv::Node* object, const zv::Node* area);

/// The "busy" test the scenes' tap guards are made of: whether `node` runs more than `lasting`
/// actions, `lasting` being the endless loops it always runs (a wiggle, a pulse). Each guard names
/// what it waits for, so that a decoration added to a node shows up where its taps are decided.
bool runsMoreActionsThan(const zv::Node* node, size_t lasting);

/// The integer under `key` in the user-defaults store plus one (minus one), stored and flushed.
void IncrementItem(const std::string& key);
void DecrementItem(const std::string& key);
/// The integer under `key` (0 when absent).
int GetValueForKey(const std::string& key);

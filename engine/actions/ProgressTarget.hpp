#pragma once
// What a node offers to be driven by ProgressTo / ProgressFromTo.
namespace zv {

/// A node with a percentage (a progress timer).
class ProgressTarget {
public:
    virtual ~ProgressTarget() = default;
    virtual void setPercentage(float percent) = 0;  ///< 0..100.
    [[nodiscard]] virtual float getPercentage() const = 0;
};

}  // namespace zv

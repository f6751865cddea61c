#pragma once
// Setup pose of one bone, as loaded.
#include <string>

namespace zv::skeleton {

/// How a bone inherits its parent's world transform.
enum class TransformMode { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };

/// A bone of the skeleton data; angles in degrees, counter-clockwise, y up.
struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1;          ///< Index of the parent bone (always lower), -1 for a root.
    float length = 0.0f;      ///< For debug drawing only.
    float x = 0.0f, y = 0.0f; ///< Position in the parent's space.
    float rotation = 0.0f;
    float scaleX = 1.0f, scaleY = 1.0f;
    float shearX = 0.0f, shearY = 0.0f;
    TransformMode transformMode = TransformMode::Normal;
};

}  // namespace zv::skeleton

#pragma once
// What a slot can show: a textured rectangle or a textured triangle mesh.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.hpp"

namespace zv {
class Texture;
}

namespace zv::skeleton {

struct AtlasRegion;
class Bone;
class Skeleton;

enum class AttachmentType { Region, Mesh };

/// Common part of the drawable attachments; owned by a Skin, immutable once loaded.
class Attachment {
public:
    explicit Attachment(AttachmentType type) : m_type(type) {}
    virtual ~Attachment() = default;
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    [[nodiscard]] AttachmentType type() const { return m_type; }

    std::string name;                  ///< Real name (defaults to the skin key).
    std::string path;                  ///< Atlas region name (defaults to the name).
    Color4F color;                     ///< Tint, straight alpha.
    const AtlasRegion* region = nullptr;  ///< Borrowed from the data's atlas.
    const Texture* texture = nullptr;     ///< The region's page texture; null draws nothing.

private:
    AttachmentType m_type;
};

/// A rectangle centred on (x, y) in the slot bone's space. Corners are bottom-left, upper-left,
/// upper-right, bottom-right; `uvs` are page coordinates, v down.
class RegionAttachment : public Attachment {
public:
    RegionAttachment() : Attachment(AttachmentType::Region) {}

    float x = 0.0f, y = 0.0f, rotation = 0.0f;
    float scaleX = 1.0f, scaleY = 1.0f;
    float width = 0.0f, height = 0.0f;   ///< Original (unstripped) image size, skeleton units.
    std::array<float, 8> offsets{};      ///< Corners in bone space (updateGeometry).
    std::array<float, 8> uvs{};

    /// Computes offsets and uvs from the fields and the region.
    void updateGeometry();
    /// Writes the 4 corners (x, y pairs) in skeleton space.
    void computeWorldVertices(const Bone& bone, float* out) const;
};

/// A triangle mesh; vertices follow one bone (unweighted) or several (weighted).
class MeshAttachment : public Attachment {
public:
    MeshAttachment() : Attachment(AttachmentType::Mesh) {}

    /// Unweighted: x, y pairs in the slot bone's space. Weighted: bindX, bindY, weight per influence.
    std::vector<float> vertices;
    /// Weighted only: per vertex the influence count, then that many bone indices. Empty = unweighted.
    std::vector<int> bones;
    std::vector<float> regionUVs;        ///< s, t pairs over the region, t down.
    std::vector<float> uvs;              ///< Page coordinates (updateUVs).
    std::vector<uint16_t> triangles;
    int hullLength = 0;
    int vertexCount = 0;

    [[nodiscard]] bool isWeighted() const { return !bones.empty(); }
    /// Maps regionUVs onto the page (rotated regions included).
    void updateUVs();
    /// Writes vertexCount (x, y) pairs in skeleton space.
    void computeWorldVertices(const Skeleton& skeleton, const Bone& slotBone, float* out) const;
};

}  // namespace zv::skeleton

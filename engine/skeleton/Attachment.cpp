/*
 * Computes where attachments lie and which part of the page they show. Geometry and page
 * coordinates depend only on the attachment and its region, so they are prepared separately from
 * posing. The world vertex methods then run the prepared points through bone transforms, which
 * must already be up to date for the current pose.
 */
#include "engine/skeleton/Attachment.hpp"

#include <cmath>

#include "engine/skeleton/Atlas.hpp"
#include "engine/skeleton/Bone.hpp"
#include "engine/skeleton/Skeleton.hpp"

namespace zv::skeleton {

void RegionAttachment::updateGeometry() {
    const AtlasRegion* r = region;
    // Without a region (or with a degenerate one) the quad covers the whole image size.
    const float ow = r && r->originalWidth > 0 ? float(r->originalWidth) : width;
    const float oh = r && r->originalHeight > 0 ? float(r->originalHeight) : height;
    const float w = r ? float(r->width) : ow, h = r ? float(r->height) : oh;
    // Skeleton units per original pixel. With width 50 for 100 original pixels, kx is 0.5; 10
    // pixels stripped at the left and 60 packed then put the quad from -20 to 10, not -25 to 25.
    const float kx = ow > 0.0f ? width / ow * scaleX : 0.0f;
    const float ky = oh > 0.0f ? height / oh * scaleY : 0.0f;
    const float x1 = -width / 2.0f * scaleX + (r ? float(r->offsetX) : 0.0f) * kx;
    const float y1 = -height / 2.0f * scaleY + (r ? float(r->offsetY) : 0.0f) * ky;
    const float x2 = x1 + w * kx, y2 = y1 + h * ky;
    const float rad = rotation * float(M_PI) / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    const float corners[8] = {x1, y1, x1, y2, x2, y2, x2, y1};  // BL, UL, UR, BR
    for (int i = 0; i < 8; i += 2) {
        const float u = corners[i], v = corners[i + 1];
        // Scale is already in the corners, so the order is scale, rotate, then move.
        offsets[size_t(i)] = x + u * cs - v * sn;
        offsets[size_t(i) + 1] = y + u * sn + v * cs;
    }
    if (!r) {
        uvs = {0, 1, 0, 0, 1, 0, 1, 1};
    } else if (r->rotated) {
        // The image's up direction points left on the page, so its bottom-left corner samples the
        // rectangle's bottom-right (u2, v2).
        uvs = {r->u2, r->v2, r->u1, r->v2, r->u1, r->v1, r->u2, r->v1};
    } else {
        uvs = {r->u1, r->v2, r->u1, r->v1, r->u2, r->v1, r->u2, r->v2};
    }
}

void RegionAttachment::computeWorldVertices(const Bone& bone, float* out) const {
    for (size_t i = 0; i < 8; i += 2) {
        const Vec2 p = bone.localToWorld({offsets[i], offsets[i + 1]});
        out[i] = p.x;
        out[i + 1] = p.y;
    }
}

void MeshAttachment::updateUVs() {
    uvs.resize(regionUVs.size());
    // Without a region the unit rectangle leaves the coordinates unchanged.
    float u1 = 0, v1 = 0, u2 = 1, v2 = 1;
    const bool rotated = region && region->rotated;
    if (region) { u1 = region->u1; v1 = region->v1; u2 = region->u2; v2 = region->v2; }
    for (size_t i = 0; i + 1 < regionUVs.size(); i += 2) {
        const float s = regionUVs[i], t = regionUVs[i + 1];
        if (rotated) {
            // The same turn as for region quads: t runs along page u, and s runs up the page
            // against v.
            uvs[i] = u1 + t * (u2 - u1);
            uvs[i + 1] = v1 + (1.0f - s) * (v2 - v1);
        } else {
            uvs[i] = u1 + s * (u2 - u1);
            uvs[i + 1] = v1 + t * (v2 - v1);
        }
    }
}

void MeshAttachment::computeWorldVertices(const Skeleton& skeleton, const Bone& slotBone, float* out) const {
    if (!isWeighted()) {
        for (size_t i = 0; i + 1 < vertices.size(); i += 2) {
            const Vec2 p = slotBone.localToWorld({vertices[i], vertices[i + 1]});
            out[i] = p.x;
            out[i + 1] = p.y;
        }
        return;
    }
    // The loader guarantees the influence lists are complete and index existing bones.
    const std::vector<Bone>& skeletonBones = skeleton.bones();
    // Two cursors advance separately: b over counts and bone indices, w over float triples. A
    // count of 2 consumes three ints and six floats.
    size_t b = 0, w = 0;
    for (int v = 0; v < vertexCount; ++v) {
        const int count = bones[b++];
        float wx = 0.0f, wy = 0.0f;
        for (int k = 0; k < count; ++k, w += 3) {
            const Bone& bone = skeletonBones[size_t(bones[b++])];
            const Vec2 p = bone.localToWorld({vertices[w], vertices[w + 1]});
            // Weights are applied as stored, without normalizing: x of 10 at 0.75 and 20 at 0.25
            // gives 12.5.
            wx += p.x * vertices[w + 2];
            wy += p.y * vertices[w + 2];
        }
        out[size_t(v) * 2] = wx;
        out[size_t(v) * 2 + 1] = wy;
    }
}

}  // namespace zv::skeleton

/*
 * Plays and draws a skeleton as a scene node. Loading yields one SkeletonData, from which
 * setSkeletonData() builds a Skeleton and an AnimationState together, so a check of one covers
 * both. Each update() advances the state, applies it to the skeleton and then refreshes the world
 * transforms; drawing and bounds read that result. Both get their geometry from
 * computeSlotVertices(), which leaves it in the shared buffer m_worldVertices until the next call
 * overwrites it. Until data is set, the forwarding methods do nothing or return null, false or a
 * default.
 */
#include "engine/skeleton/SkeletonAnimation.hpp"

#include <algorithm>

#include "engine/base/Log.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/skeleton/Atlas.hpp"
#include "engine/skeleton/SkeletonJson.hpp"

namespace zv {

using namespace skeleton;

namespace {

BlendFunc blendFuncOf(BlendMode mode) {
    switch (mode) {
    case BlendMode::Additive: return BlendFunc::additive();
    case BlendMode::Multiply: return BlendFunc::multiply();
    case BlendMode::Screen: return BlendFunc::screen();
    case BlendMode::Normal: break;
    }
    return BlendFunc::normal();
}

// Rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128. The clamp comes first because tints may
// leave [0, 1], and converting a float outside the byte range is undefined.
uint8_t toByte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

SkeletonAnimation::SkeletonAnimation() = default;
SkeletonAnimation::~SkeletonAnimation() = default;

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& jsonFile, const std::string& atlasFile,
                                                         float scale) {
    auto* node = new SkeletonAnimation();
    if (!node->init() || !node->initWithJsonFile(jsonFile, atlasFile, scale)) {
        // A failed load gives up the half-built node here; a successful one is handed to the
        // autorelease pool, so the caller must retain it or add it to a parent to keep it.
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

SkeletonAnimation* SkeletonAnimation::createWithData(SkeletonData* data, bool ownsData) {
    if (!data) return nullptr;
    auto* node = new SkeletonAnimation();
    node->init();
    node->initialize();
    node->setSkeletonData(data, ownsData);
    node->autorelease();
    return node;
}

bool SkeletonAnimation::initWithJsonFile(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    // Scheduling comes before loading, so a node whose load failed may still get update() calls;
    // update() returns at once without a skeleton.
    initialize();
    Ref<SkeletonData> data = loadSkeletonData(jsonFile, atlasFile, scale);
    if (!data) return false;
    // The local reference ends with this method; m_data holds the data from here on.
    setSkeletonData(data.get(), true);
    return true;
}

Ref<SkeletonData> SkeletonAnimation::loadSkeletonData(const std::string& jsonFile, const std::string& atlasFile,
                                                      float scale) {
    Ref<Atlas> atlas = Atlas::loadFile(atlasFile);
    if (!atlas) return {};
    SkeletonJson reader(atlas.get(), scale);
    return reader.readFile(jsonFile);
}

void SkeletonAnimation::setSkeletonData(SkeletonData* data, bool ownsData) {
    if (!data) return;
    // The old skeleton and state borrow the old data: drop them first.
    m_state.reset();
    m_skeleton.reset();
    m_data = data;
    m_ownsData = ownsData;
    // Tracks, time scale and listener live in the animation state, so replacing the data discards
    // them and they have to be set again on the new state.
    m_skeleton = std::make_unique<Skeleton>(*data);
    m_state = std::make_unique<AnimationState>(*data);
}

void SkeletonAnimation::initialize() { scheduleUpdate(); }

void SkeletonAnimation::update(float dt) {
    if (!m_skeleton) return;
    m_state->update(dt);
    // The order matters: apply() poses the bones for the time update() has just reached, and the
    // world transforms are computed from that pose. Swapped, the figure would be drawn with an
    // older pose.
    m_state->apply(*m_skeleton);
    m_skeleton->updateWorldTransform();
}

void SkeletonAnimation::buildDrawCommands(std::vector<DrawCommand>& out, const Mat4& nodeToWorld) const {
    if (!m_skeleton) return;
    const Color3B nodeColor = getDisplayedColor();
    const float opacity = float(getDisplayedOpacity()) / 255.0f;
    const Color4F& sc = m_skeleton->color;
    // Colours multiply through four levels: skeleton, node, slot and attachment. With the node's
    // red at 128, the slot's at 0.5 and the others at 1, the vertex gets 128 / 255 * 0.5, which
    // toByte() turns into 64. Alpha is multiplied separately and not folded into the colour
    // channels.
    const float baseR = sc.r * float(nodeColor.r) / 255.0f, baseG = sc.g * float(nodeColor.g) / 255.0f;
    const float baseB = sc.b * float(nodeColor.b) / 255.0f, baseA = sc.a * opacity;
    if (baseA <= 0.0f) return;

    // Starting at null means a figure opens its own command and never adds to one already in
    // `out`.
    DrawCommand* batch = nullptr;
    for (const Slot* slot : m_skeleton->drawOrder()) {
        const Attachment* attachment = slot->getAttachment();
        if (!attachment || !attachment->texture) continue;
        const Color4F& c = slot->getColor();
        const Color4F& ac = attachment->color;
        const float alpha = baseA * c.a * ac.a;
        if (alpha <= 0.0f) continue;  // a hidden part costs nothing
        const Color4B color{toByte(baseR * c.r * ac.r), toByte(baseG * c.g * ac.g), toByte(baseB * c.b * ac.b),
                            toByte(alpha)};

        // The positions stay in m_worldVertices only until the next call, so they are copied into
        // the batch within this pass of the loop.
        const size_t vertexCount = computeSlotVertices(*slot);
        if (vertexCount == 0) continue;
        const float* uvs;
        const uint16_t* indices;
        size_t indexCount;
        static constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 2, 3, 0};  // BL, UL, UR, BR
        if (attachment->type() == AttachmentType::Region) {
            uvs = static_cast<const RegionAttachment&>(*attachment).uvs.data();
            indices = kQuadIndices;
            indexCount = 6;
        } else {
            const auto& mesh = static_cast<const MeshAttachment&>(*attachment);
            uvs = mesh.uvs.data();
            indices = mesh.triangles.data();
            indexCount = mesh.triangles.size();
        }

        const BlendFunc blend = blendFuncOf(slot->data().blendMode);
        // Consecutive parts on one page with one blend share a command (16-bit indices).
        if (!batch || batch->texture != attachment->texture || !(batch->blend == blend) ||
            batch->vertices.size() + vertexCount > 65535) {
            out.emplace_back();
            // Growing `out` can move its commands, so the pointer is taken anew after each append.
            batch = &out.back();
            batch->texture = attachment->texture;
            batch->blend = blend;
            batch->transform = nodeToWorld;
            batch->globalZ = getGlobalZOrder();
        }
        // Indices count from the start of the shared vertex list: with 8 vertices already in the
        // batch, a quad's 0 1 2 2 3 0 becomes 8 9 10 10 11 8. The 65535 vertex limit above keeps
        // each sum within 16 bits.
        const auto base = uint16_t(batch->vertices.size());
        for (size_t v = 0; v < vertexCount; ++v) {
            Vertex vertex;
            vertex.x = m_worldVertices[v * 2];
            vertex.y = m_worldVertices[v * 2 + 1];
            vertex.u = uvs[v * 2];
            vertex.v = uvs[v * 2 + 1];
            vertex.color = color;
            batch->vertices.push_back(vertex);
        }
        for (size_t i = 0; i < indexCount; ++i) batch->indices.push_back(uint16_t(base + indices[i]));
    }
}

// Returns the number of vertices, not floats: the buffer holds x, y pairs, so a region fills 8
// floats and returns 4. Anything that is not a region is treated as a mesh.
size_t SkeletonAnimation::computeSlotVertices(const Slot& slot) const {
    const Attachment* attachment = slot.getAttachment();
    if (!attachment) return 0;
    if (attachment->type() == AttachmentType::Region) {
        m_worldVertices.resize(8);
        static_cast<const RegionAttachment&>(*attachment).computeWorldVertices(slot.bone(), m_worldVertices.data());
        return 4;
    }
    const auto& mesh = static_cast<const MeshAttachment&>(*attachment);
    if (mesh.vertexCount == 0 || mesh.triangles.empty()) return 0;
    m_worldVertices.resize(size_t(mesh.vertexCount) * 2);
    mesh.computeWorldVertices(*m_skeleton, slot.bone(), m_worldVertices.data());
    return size_t(mesh.vertexCount);
}

Rect SkeletonAnimation::getSkeletonBounds() const {
    if (!m_skeleton) return {};
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const Slot* slot : m_skeleton->drawOrder()) {
        const Attachment* attachment = slot->getAttachment();
        // The same parts draw() shows: a transparent slot is hidden and cannot be touched.
        if (!attachment || !attachment->texture || slot->getColor().a * attachment->color.a <= 0.0f) continue;
        const size_t count = computeSlotVertices(*slot);
        for (size_t v = 0; v < count; ++v) {
            const float x = m_worldVertices[v * 2], y = m_worldVertices[v * 2 + 1];
            // The first vertex seeds both corners; starting from zero would stretch the box to the
            // origin. Vertices (10, 5) and (30, 25) give a box at (10, 5) of size 20 by 20.
            if (!any) {
                x0 = x1 = x;
                y0 = y1 = y;
                any = true;
            }
            x0 = std::min(x0, x), x1 = std::max(x1, x);
            y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    return any ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect{};
}

Rect SkeletonAnimation::getBoundingBox() const {
    const Rect bounds = getSkeletonBounds();
    // With nothing visible the box is a zero-sized one at the node's position.
    if (bounds.empty()) return {getPosition(), {0.0f, 0.0f}};
    return boxUnderTransform(bounds);
}

void SkeletonAnimation::draw(Renderer& renderer, const Mat4& nodeToWorld) {
    m_commands.clear();
    buildDrawCommands(m_commands, nodeToWorld);
    // Submitting moves the commands out, so the list is cleared afterwards. It is a member so that
    // its storage can be reused from frame to frame.
    for (DrawCommand& command : m_commands) renderer.submit(std::move(command));
    m_commands.clear();
}

TrackEntry* SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    return m_state ? m_state->setAnimation(track, name, loop) : nullptr;
}

TrackEntry* SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop, float delay) {
    return m_state ? m_state->addAnimation(track, name, loop, delay) : nullptr;
}

void SkeletonAnimation::clearTrack(int track) {
    if (m_state) m_state->clearTrack(track);
}

void SkeletonAnimation::clearTracks() {
    if (m_state) m_state->clearTracks();
}

TrackEntry* SkeletonAnimation::getCurrent(int track) const { return m_state ? m_state->getCurrent(track) : nullptr; }

const Animation* SkeletonAnimation::findAnimation(const std::string& name) const {
    return m_data ? m_data->findAnimation(name) : nullptr;
}

void SkeletonAnimation::setTimeScale(float scale) {
    if (m_state) m_state->setTimeScale(scale);
}

float SkeletonAnimation::getTimeScale() const { return m_state ? m_state->getTimeScale() : 1.0f; }

void SkeletonAnimation::setAnimationListener(Listener listener) {
    // A listener set before there is data is dropped, not kept for later.
    if (m_state) m_state->setListener(std::move(listener));
}

Bone* SkeletonAnimation::findBone(const std::string& name) const {
    return m_skeleton ? m_skeleton->findBone(name) : nullptr;
}

Slot* SkeletonAnimation::findSlot(const std::string& name) const {
    return m_skeleton ? m_skeleton->findSlot(name) : nullptr;
}

bool SkeletonAnimation::setSkin(const std::string& skinName) { return m_skeleton && m_skeleton->setSkin(skinName); }

bool SkeletonAnimation::setAttachment(const std::string& slotName, const std::string& attachmentName) {
    return m_skeleton && m_skeleton->setAttachment(slotName, attachmentName);
}

void SkeletonAnimation::setToSetupPose() {
    if (m_skeleton) m_skeleton->setToSetupPose();
}

void SkeletonAnimation::setBonesToSetupPose() {
    // This resets the bones alone; call updateWorldTransform() before reading world positions
    // ahead of the next update().
    if (m_skeleton) m_skeleton->setBonesToSetupPose();
}

void SkeletonAnimation::setSlotsToSetupPose() {
    if (m_skeleton) m_skeleton->setSlotsToSetupPose();
}

void SkeletonAnimation::updateWorldTransform() {
    if (m_skeleton) m_skeleton->updateWorldTransform();
}

}  // namespace zv

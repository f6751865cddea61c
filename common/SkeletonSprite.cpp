/*
 * Keeps a sprite on a bone by copying the bone's position and rotation each frame. The sprite is
 * created as a child of the skeleton node, so bone coordinates need no conversion; AttachBone then
 * looks up the bone and stores the offsets. Until a bone is found, update changes nothing.
 */
#include "common/SkeletonSprite.hpp"

#include "engine/render/TextureCache.hpp"
#include "engine/skeleton/Bone.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"

namespace {
// On failure the release gives up the only reference and destroys the sprite. On success the pool
// takes that reference and the skeleton, if given, keeps its own; without a skeleton the caller
// must attach or retain the sprite.
SkeletonSprite* attachOrDrop(SkeletonSprite* sprite, bool ok, zv::SkeletonAnimation* skeleton) {
    if (!ok) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    if (skeleton) skeleton->addChild(sprite, 0);
    return sprite;
}
}  // namespace

SkeletonSprite* SkeletonSprite::create(const std::string& file, zv::SkeletonAnimation* skeleton) {
    SkeletonSprite* sprite = new SkeletonSprite();
    return attachOrDrop(sprite, sprite->initWithFile(file, skeleton), skeleton);
}

SkeletonSprite* SkeletonSprite::create(const std::string& file, const zv::Rect& rect, zv::SkeletonAnimation* skeleton) {
    SkeletonSprite* sprite = new SkeletonSprite();
    return attachOrDrop(sprite, sprite->initWithFile(file, rect, skeleton), skeleton);
}

// Has no skeleton and no scheduled update, so AttachBone finds nothing until initWithFile has
// supplied both.
SkeletonSprite* SkeletonSprite::create() {
    SkeletonSprite* sprite = new SkeletonSprite();
    sprite->autorelease();
    return sprite;
}

SkeletonSprite::~SkeletonSprite() = default;

bool SkeletonSprite::initWithFile(const std::string& file, zv::SkeletonAnimation* skeleton) {
    zv::Texture* texture = zv::TextureCache::instance().addImage(file);
    if (!texture) return false;
    m_skeleton = skeleton;
    scheduleUpdate();
    setTexture(texture);
    return true;
}

bool SkeletonSprite::initWithFile(const std::string& file, const zv::Rect& rect, zv::SkeletonAnimation* skeleton) {
    if (!initWithFile(file, skeleton)) return false;
    setTextureRect(rect);
    return true;
}

// The short forms pass zeros for the rest, wiping offsets set earlier; use the SetOffset methods
// after attaching.
void SkeletonSprite::AttachBone(const std::string& boneName) { AttachBone(boneName, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f); }

void SkeletonSprite::AttachBone(const std::string& boneName, float offsetX, float offsetY) {
    AttachBone(boneName, offsetX, offsetY, 0.0f, 0.0f, 0.0f);
}

void SkeletonSprite::AttachBone(const std::string& boneName, float offsetX, float offsetY, float offsetScaleX,
                                float offsetScaleY, float offsetRotation) {
    // Looked up once, so update needs no search by name. An unknown name drops the bone followed
    // before, and the sprite stays where it last was.
    m_bone = m_skeleton ? m_skeleton->findBone(boneName) : nullptr;
    m_boneName = boneName;
    m_offsetX = offsetX;
    m_offsetY = offsetY;
    m_offsetScaleX = offsetScaleX;
    m_offsetScaleY = offsetScaleY;
    m_offsetRotation = offsetRotation;
}

// With an offset of 10 and a bone at 30 degrees, the node's rotation becomes -20.
void SkeletonSprite::update(float) {
    if (!m_bone) return;
    // Bones turn counter-clockwise, nodes clockwise.
    if (m_updateRotation) setRotation(m_offsetRotation - m_bone->getRotation());
    // The offset is not turned with the bone: a bone at (100, 50) and an offset of (10, 0) give
    // (110, 50) at any rotation.
    if (m_updatePosition) setPosition(m_bone->getWorldX() + m_offsetX, m_bone->getWorldY() + m_offsetY);
}

/*
 * Builds a node, places and scales it, then attaches it to the parent, which keeps it alive from
 * then on. The sprite overloads taking a file end in one function, and both label kinds finish in
 * placeLabel. Sprites get the screen-fit scale only on a layer, whereas labels get it under any
 * parent. The skeleton and particle builders can return null, so their callers must check the
 * result.
 */
#include "common/NodeFactories.hpp"

#include "core/Globals.hpp"
#include "core/SkeletonDataCache.hpp"
#include "common/ScreenFit.hpp"
#include "engine/base/Log.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/skeleton/SkeletonAnimation.hpp"
#include "engine/text/Label.hpp"

namespace {
// A child inherits its parent's scale, so fitting a sprite inside an already fitted one would
// apply the factor twice: 1.25 would become 1.5625. Parents that are not layers are therefore left
// out.
void fitIfOnLayer(zv::Node* parent, zv::Node* node) {
    if (!dynamic_cast<zv::Layer*>(parent)) return;
    node->setScaleX(screenFitX());
    node->setScaleY(screenFitY());
}

// The anchor puts the given point 70% of the way up the label: for a text 40 high, 28 lie below
// `y` and 12 above, before scaling.
zv::Label* placeLabel(zv::Node* parent, zv::Label* label, float x, float y, int tag) {
    label->setAnchorPoint({0.5f, 0.7f});
    label->setPosition(x, y);
    label->setScaleX(screenFitX());
    label->setScaleY(screenFitY());
    label->setTag(tag);
    parent->addChild(label, 1);
    return label;
}
}  // namespace

zv::Sprite* createSprite(zv::Node* parent, const std::string& file, zv::Vec2 position, int z) {
    zv::Sprite* sprite = zv::Sprite::create(file);
    sprite->setPosition(position);
    fitIfOnLayer(parent, sprite);
    parent->addChild(sprite, z);
    return sprite;
}

zv::Sprite* createSprite(zv::Node* parent, const std::string& file, zv::Vec2 position) {
    return createSprite(parent, file, position, 0);
}

zv::Sprite* createSprite(zv::Node* parent, const std::string& file, float x, float y) {
    return createSprite(parent, file, zv::Vec2{x, y}, 0);
}

zv::Sprite* createSprite(zv::Node* parent, const std::string& file, float x, float y, int z) {
    return createSprite(parent, file, zv::Vec2{x, y}, z);
}

zv::Sprite* createSprite(zv::Node* parent, zv::Texture* texture, float x, float y, int z) {
    zv::Sprite* sprite = zv::Sprite::createWithTexture(texture);
    sprite->setPosition(x, y);
    fitIfOnLayer(parent, sprite);
    parent->addChild(sprite, 0);
    sprite->setLocalZOrder(z);
    return sprite;
}

zv::Label* createLabel(zv::Node* parent, const std::string& text, const std::string& fontFile, float x, float y,
                       float fontSize, zv::Color3B color, int tag) {
    zv::Label* label = zv::Label::createWithTTF(text, fontFile, fontSize, {}, zv::TextHAlignment::Left,
                                                zv::TextVAlignment::Top);
    // Colours the text itself and leaves the node's tint alone. createLabelSystem does the
    // reverse, so a later recolouring needs the setter that matches the label's kind.
    label->setTextColor(zv::Color4B(color, 255));
    return placeLabel(parent, label, x, y, tag);
}

zv::Label* createLabelSystem(zv::Node* parent, const std::string& text, const std::string& fontName, float x,
                             float y, float fontSize, zv::Color3B color, int tag) {
    zv::Label* label = zv::Label::createWithSystemFont(text, fontName, fontSize, {}, zv::TextHAlignment::Left,
                                                       zv::TextVAlignment::Top);
    label->setColor(color);
    return placeLabel(parent, label, x, y, tag);
}

zv::SkeletonAnimation* createSkeletonAnimation(zv::Node* parent, const std::string& jsonFile,
                                               const std::string& atlasFile, float scale, zv::Vec2 position, int z) {
    // The load scale stays at 1 and the size is set on the node below, so callers wanting
    // different sizes need no differently scaled data.
    zv::SkeletonAnimation* skeleton = CachedSkeletonAnimation::create(jsonFile, atlasFile, 1.0f);
    if (!skeleton) {
        zv::log("createSkeletonAnimation: %s / %s could not be loaded", jsonFile.c_str(), atlasFile.c_str());
        return nullptr;
    }
    skeleton->setScale(scale);
    skeleton->setPosition(position);
    parent->addChild(skeleton, z);
    return skeleton;
}

zv::SkeletonAnimation* createSkeletonAnimationWithData(zv::Node* parent, zv::skeleton::SkeletonData* data,
                                                       float scale, zv::Vec2 position, int z) {
    // Passing false leaves ownership of the data with the caller, who must keep it alive for as
    // long as this skeleton exists.
    zv::SkeletonAnimation* skeleton = zv::SkeletonAnimation::createWithData(data, false);
    if (!skeleton) return nullptr;
    skeleton->setScale(scale);
    skeleton->setSlotsToSetupPose();
    skeleton->setPosition(position);
    // The name is fixed, so data given to this builder needs an animation called "Idle".
    skeleton->setAnimation(0, "Idle", true);
    parent->addChild(skeleton, z);
    return skeleton;
}

zv::Sprite* createBackground(zv::Node* parent, const std::string& file, const std::string& tallScreenFile) {
    const zv::Size win = zv::Director::getInstance()->getWinSize();
    // A wide screen without a tall picture of its own falls back to the normal file and its fit
    // scale. A tall picture is not scaled at all, so it must already have the right size for the
    // window.
    const bool tall = !tallScreenFile.empty() && isIphone5;
    zv::Sprite* background = zv::Sprite::create(tall ? tallScreenFile : file);
    background->setPosition(win.width / 2.0f, win.height / 2.0f);
    if (!tall) {
        background->setScaleX(screenFitX());
        background->setScaleY(screenFitY());
    }
    // Siblings with equal z-order are drawn in the order they were added, so create the background
    // before other nodes at 0 or it will cover them.
    parent->addChild(background, 0);
    return background;
}

zv::ParticleSystem* AddParticle(zv::Node* parent, const std::string& plistFile, zv::Vec2 position, bool stopAtOnce,
                                bool autoRemove, int z) {
    zv::ParticleSystem* particles = zv::ParticleSystem::create(plistFile);
    if (!particles) return nullptr;
    particles->setPosition(position);
    parent->addChild(particles, z);
    // A system that removes itself leaves the returned pointer dangling, so with `autoRemove` set
    // do not keep the result beyond the burst.
    particles->setAutoRemoveOnFinish(autoRemove);
    if (stopAtOnce) particles->stopSystem();
    return particles;
}

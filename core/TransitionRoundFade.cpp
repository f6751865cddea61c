/*
 * Runs the iris change as a single action sequence on a mask sprite. The mask shrinks over the old
 * scene, the scenes swap at its smallest scale, and it grows again before the transition finishes.
 */
#include "core/TransitionRoundFade.hpp"

#include "engine/actions/Actions.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Director.hpp"

namespace {
constexpr float kOpenScale = 17.0f;  // the hole then covers the whole window
constexpr int kMaskZ = 2;
}  // namespace

TransitionRoundFade* TransitionRoundFade::create(float duration, zv::Scene* scene) {
    auto* transition = new TransitionRoundFade();
    if (!transition->initWithDuration(duration, scene)) {
        transition->release();
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

void TransitionRoundFade::onEnter() {
    zv::TransitionScene::onEnter();
    // The new scene stays hidden until the swap, or it could show before the hole has closed.
    if (zv::Scene* in = getInScene()) in->setVisible(false);

    const zv::Size win = zv::Director::getInstance()->getWinSize();
    zv::Sprite* mask = zv::Sprite::create("RoundFadeMask.png");
    mask->setPosition(win.width / 2, win.height / 2);
    mask->setScale(kOpenScale);
    mask->setGlobalZOrder(kOverlayGlobalZ);
    addChild(mask, kMaskZ);

    // A 1.0-s fade closes for 0.5 s and opens for 0.5 s.
    const float half = getDuration() / 2;
    mask->runAction(zv::Sequence::create(zv::ScaleTo::create(half, 1.0f),
                                         zv::CallFunc::create([this] { hideOutShowIn(); }),
                                         zv::ScaleTo::create(half, kOpenScale),
                                         zv::CallFunc::create([this] { finish(); })));
}

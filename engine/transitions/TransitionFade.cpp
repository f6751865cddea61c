/*
 * Runs the whole fade as one action sequence on the cover, whose callbacks swap the scenes and
 * then finish the transition.
 */
#include "engine/transitions/TransitionFade.hpp"

#include "engine/actions/DelayTime.hpp"
#include "engine/actions/Fade.hpp"
#include "engine/actions/InstantActions.hpp"
#include "engine/actions/Sequence.hpp"
#include "engine/transitions/ColorCover.hpp"

namespace zv {

TransitionFade* TransitionFade::create(float duration, Scene* inScene, Color3B color) {
    auto* fade = new TransitionFade();
    // Fails before autorelease, so the object is deleted directly.
    if (!fade->initWithDuration(duration, inScene)) {
        delete fade;
        return nullptr;
    }
    fade->m_cover = ColorCover::create(color);
    fade->addChild(fade->m_cover);
    fade->autorelease();
    return fade;
}

void TransitionFade::onEnter() {
    TransitionScene::onEnter();
    const float half = getDuration() * 0.5f;
    // The base has just entered the incoming scene, which is drawn on top by default and would
    // hide the outgoing one.
    getInScene()->setVisible(false);
    m_cover->setOpacity(0);
    // With a duration of 4, the swap comes at 2 seconds.
    m_cover->runAction(Sequence::create(FadeIn::create(half), CallFunc::create([this] { hideOutShowIn(); }),
                                        FadeOut::create(half), CallFunc::create([this] { finish(); })));
}

}  // namespace zv

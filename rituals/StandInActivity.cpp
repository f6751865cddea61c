/*
 * Sets up an activity screen with a title and a pulsing Done button, and routes a tap on Done to
 * one of two endings. initStandIn keeps the Play it is given, and onTouchesBegan later reads
 * nextScene from it to choose between finishing the level and handing over to another scene.
 */
#include "rituals/StandInActivity.hpp"

#include "common/Effects.hpp"
#include "common/NodeFactories.hpp"
#include "common/ParticleSetup.hpp"
#include "engine/actions/Actions.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Director.hpp"
#include "engine/text/Label.hpp"

namespace {
constexpr int kDoneZ = 5;
constexpr float kFinishDelay = 0.4f;  // as the activities: the tap effect, then the photo
}  // namespace

bool StandInActivity::initStandIn(const Play& play) {
    const zv::Size win = zv::Director::getInstance()->getWinSize();
    // Copies the pointers, not the text, so the strings must outlive the layer, as literals do.
    m_play = play;
    if (!initActivity({.screenName = play.screenName,
                       .background = play.background,
                       .levelButton = {leftEdgeX(60.0f), win.height - 70.0f},
                       .skipButton = play.skipHidden ? kOutOfSight : zv::Vec2{rightEdgeX(80.0f), win.height - 90.0f}}))
        return false;

    zv::Label* name = createLabelSystem(this, ViewName(), "Arial Rounded MT Bold", win.width / 2, win.height - 40, 44,
                                        zv::Color3B::white(), 0);
    name->enableOutline({74, 36, 16, 255}, 3);

    zv::Sprite* doneSprite = addDoneButton({rightEdgeX(150.0f), 90.0f}, kDoneZ);
    doneSprite->setScale(1.0f);
    ScaleInOutEffect(doneSprite);
    return true;
}

bool StandInActivity::onTouchesBegan(const zv::Touch& touch) {
    if (!doneHit(touch)) return false;
    if (!m_play.nextScene) {
        particles()->ResetParticle(true, {}, kFinishDelay);
        finishLevel(kFinishDelay, kFinishDelay);
        return true;
    }
    // Comes first, or a second tap during the 0.4 s wait could queue a second handOver.
    setTouchEnabled(false);
    // Ends the pulse before the tap effect starts; in the other order this would cancel the tap
    // effect too.
    doneButton()->stopAllActions();
    TapEffect(doneButton());
    const char* next = m_play.nextScene;
    const SceneChange how = m_play.nextChange;
    runAction(zv::Sequence::create(zv::DelayTime::create(kFinishDelay),
                                   zv::CallFunc::create([this, next, how] { handOver(next, how); })));
    return true;
}

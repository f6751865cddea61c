/*
 * Common base of the activity scenes. initActivity builds the background, the overlay buttons, the
 * particle and hint layers and the two input listeners, whose handles the enable and disable
 * methods need later. A level then adds its Done button, reveals it with showDone, tests touches
 * with doneHit and ends through finishLevel, which takes the photo and opens the complete popup.
 */
#include "common/ActivityLayer.hpp"

#include "bridge/GoogleAnalytics.hpp"
#include "bridge/demoClass.hpp"
#include "common/CapturePhoto.hpp"
#include "common/CommonBotton.hpp"
#include "common/Effects.hpp"
#include "common/HintAnimation.hpp"
#include "common/NodeFactories.hpp"
#include "common/ParticleSetup.hpp"
#include "common/SceneListeners.hpp"
#include "common/ScreenFit.hpp"
#include "core/Globals.hpp"
#include "core/Navigation.hpp"
#include "engine/actions/Actions.hpp"
#include "engine/events/EventDispatcher.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Director.hpp"

namespace {
constexpr float kFullSize = 0.999f;  // Done counts as grown in from here (actions end on 1.0)
}  // namespace

// The inset moves edge controls outwards, past the design's border, when isIphone5 is set. With
// I5_Width 50 and fromEdge 40 the result is -10.
float ActivityLayer::leftEdgeX(float fromEdge) { return fromEdge - (isIphone5 ? static_cast<float>(I5_Width) : 0.0f); }

// Mirror image of leftEdgeX: for a width of 1024, fromEdge 40 and an inset of 50 it gives 1034.
float ActivityLayer::rightEdgeX(float fromEdge) {
    const float width = zv::Director::getInstance()->getWinSize().width;
    return width - fromEdge + (isIphone5 ? static_cast<float>(I5_Width) : 0.0f);
}

bool ActivityLayer::initActivity(const Setup& setup) {
    if (!zv::Layer::init()) return false;
    GoogleAnalytics::sendScreen(setup.screenName);
    demoClass::OmbrelPromotion_ShowHomeScreenPopup(false);
    demoClass::OmbrelPromotion_HideMoreButton();
    // A scene replaced while an earlier one had the whole dispatcher off must not start dead.
    dispatcher().setEnabled(true);

    const zv::Size win = zv::Director::getInstance()->getWinSize();
    if (setup.background) m_background = createSprite(this, setup.background, {win.width / 2, win.height / 2});
    // Comes after the background is created, because the squeeze works on that sprite as well as
    // on the layer.
    if (setup.squeeze) squeezeForWideScreen(this, m_background);

    m_overlay = CommonBotton::create();
    addChild(m_overlay, kOverlayZ, kOverlayTag);
    m_overlay->levelButton()->setPosition(setup.levelButton);
    m_overlay->skipButton()->setPosition(setup.skipButton);

    m_particles = ParticleSetup::create();
    addChild(m_particles, setup.particlesZ);
    m_hints = HintAnimation::create();
    addChild(m_hints, setup.hintZ);

    m_keyListener =
        addKeyListenerEnabledLater(this, [this](int key) { onKeyReleased(key); }, "EnableKeyBack", setup.keyBackDelay);
    m_touchListener = dispatcher().addTouchListener(this, forwardTouches(this));
    return true;
}

void ActivityLayer::setTouchEnabled(bool enabled) { dispatcher().setListenerEnabled(m_touchListener, enabled); }
bool ActivityLayer::isTouchEnabled() const { return dispatcher().isListenerEnabled(m_touchListener); }
void ActivityLayer::EnableKeyBack() { dispatcher().setListenerEnabled(m_keyListener, true); }
void ActivityLayer::DisableKeyBack() { dispatcher().setListenerEnabled(m_keyListener, false); }

// An entry may be null in a level without a Done button; CapturePhoto skips those.
std::vector<zv::Node*> ActivityLayer::photoControls() const { return {m_overlay, m_done}; }

void ActivityLayer::CapturePhoto() {
    // Controls are hidden before the capture to keep them out of the picture. This method doesn't
    // show them again.
    for (zv::Node* control : photoControls())
        if (control) control->setVisible(false);
    capturePhoto(this, {});
}

zv::Sprite* ActivityLayer::addDoneButton(zv::Vec2 at, int z) {
    m_done = createSprite(this, "Done.png", at, z);
    // At scale 0 the button is invisible and doneHit rejects it, so it can't be tapped before
    // showDone.
    m_done->setScale(0.0f);
    return m_done;
}

void ActivityLayer::showDone(float delay) {
    if (!m_done) return;
    // After the delay the zero-length ScaleTo jumps straight to full size, and the effect starts
    // from there. The sequence runs on the button, so stopping the button's actions cancels a
    // reveal still waiting.
    m_done->runAction(zv::Sequence::create(zv::DelayTime::create(delay), zv::ScaleTo::create(0.0f, 1.0f),
                                           zv::CallFunc::create([this] { ScaleInOutEffect(m_done); })));
}

bool ActivityLayer::doneHit(const zv::Touch& touch) const {
    if (!m_done || !m_done->isVisible() || m_done->getScale() < kFullSize) return false;
    // The bounding box is given in the parent's space, so the touch has to be converted to that
    // space and not to the button's own.
    const zv::Vec2 at = m_done->getParent()->convertToNodeSpace(touch.getLocation());
    return m_done->getBoundingBox().contains(at);
}

void ActivityLayer::finishLevel(float beforePhoto, float beforePopup, bool freezeBelow) {
    // Touches go off first, so a second tap can't start the ending twice.
    setTouchEnabled(false);
    if (m_done) {
        // Clears the running scale actions so that they don't compete with the tap effect.
        m_done->stopAllActions();
        TapEffect(m_done);
    }
    photoThenCompletePopup(beforePhoto, beforePopup, freezeBelow);
}

// The delays add up: with beforePhoto 1 and beforePopup 0.5 the photo is taken at 1 s and the
// popup opens at 1.5 s. The sequence runs on the layer, so stopping the layer's actions cancels
// both.
void ActivityLayer::photoThenCompletePopup(float beforePhoto, float beforePopup, bool freezeBelow) {
    runAction(zv::Sequence::create(zv::DelayTime::create(beforePhoto), zv::CallFunc::create([this] { CapturePhoto(); }),
                                   zv::DelayTime::create(beforePopup), zv::CallFunc::create([this, freezeBelow] {
                                       // Stops the layer's own timers before the popup opens, so
                                       // they don't fire underneath it.
                                       unscheduleAllCallbacks();
                                       openCompletePopup(this, {kOverlayZ, kOverlayTag, freezeBelow});
                                   })));
}

void ActivityLayer::handOver(const char* nextSceneClass, const SceneChange& how) { goToScene(nextSceneClass, how); }

// Converting to the layer's own space takes its squeeze into account, so the point can be compared
// with the positions of its children.
zv::Vec2 ActivityLayer::layerPoint(const zv::Touch& touch) const { return convertToNodeSpace(touch.getLocation()); }

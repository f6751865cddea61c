/*
 * Runs a button that starts as an empty hidden sprite and appears once its picture can be loaded.
 * init registers the touch listener and starts the per-frame update, which watches two globals and
 * stops itself after the first success, so a later change of path is not picked up. A touch that
 * begins on the visible button is handed to the link gate.
 */
#include "common/MoreAppBTNCommon.hpp"

#include "core/Globals.hpp"
#include "bridge/GoogleAnalytics.hpp"
#include "bridge/demoClass.hpp"
#include "common/LinkGate.hpp"
#include "common/SceneListeners.hpp"
#include "engine//base/Log.hpp"
#include "engine/events/EventDispatcher.hpp"
#include "engine/files/FileUtils.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Director.hpp"

namespace {
}  // namespace

bool MoreAppBTNCommon::init() {
    if (!zv::Layer::init()) return false;
    GoogleAnalytics::sendScreen("Quillomb : MoreAppBTNCommon");
    demoClass::OmbrelPromotion_ShowHomeScreenPopup(false);
    demoClass::OmbrelPromotion_HideMoreButton();
    m_button = zv::Sprite::create();
    // Parked far away as well as hidden: update only makes it visible, so it stays out of view
    // until the owner places it through button().
    m_button->setPosition(100000, 100000);
    m_button->setVisible(false);
    addChild(m_button, 20);
    // Not swallowing: the scene's own listener still gets the touch.
    m_touchListener = dispatcher().addTouchListener(
        this, {.onBegan = [this](const zv::Touch& t) { return onTouchesBegan(t); },
               .onMoved = [this](const zv::Touch& t) { onTouchesMoved(t); },
               .onEnded = [this](const zv::Touch& t) { onTouchesEnded(t); }});
    scheduleUpdate();
    return true;
}

void MoreAppBTNCommon::update(float) {
    // The cheap tests come first, so the file lookup is made only once the host has allowed the
    // button and given a path.
    if (!isMoreAppShowFromService || MoreAppPath.empty() || !zv::FileUtils::instance().isFileExist(MoreAppPath)) return;
    if (!m_button->setTexture(MoreAppPath)) return;  // unreadable yet: try again next frame
    m_button->setVisible(true);
    unscheduleUpdate();
}

bool MoreAppBTNCommon::onTouchesBegan(const zv::Touch& touch) {
    m_lastTouch = convertToNodeSpace(touch.getLocation());
    // The box is in this layer's space, hence the conversion above. isMainScreen is a global read
    // when the gate runs the callback, not when the touch begins.
    if (m_button->isVisible() && m_button->getBoundingBox().contains(m_lastTouch))
        throughLinkGate([] { demoClass::MoreAppBTNOnClickListener(isMainScreen); });
    return true;
}

void MoreAppBTNCommon::onTouchesMoved(const zv::Touch& touch) { m_lastTouch = convertToNodeSpace(touch.getLocation()); }

void MoreAppBTNCommon::onTouchesEnded(const zv::Touch& touch) {
    m_lastTouch = convertToNodeSpace(touch.getLocation());
    zv::log("%f,%f", m_lastTouch.x, m_lastTouch.y);
}

void MoreAppBTNCommon::EnableTouch() { dispatcher().setListenerEnabled(m_touchListener, true); }
void MoreAppBTNCommon::DisableTouch() { dispatcher().setListenerEnabled(m_touchListener, false); }

/*
 * Builds a screen with a background, the level's name, overlay buttons and a pulsing Done button,
 * and carries a tap on Done through to the level-complete popup. initWithBackground makes the
 * nodes and the touch listener; onTouchesBegan accepts one tap and, after a delay, calls
 * finishPlay, which a subclass may override. The tap and finish steps use members that
 * initWithBackground fills, so it has to succeed first.
 */
#include "app/PlaceholderScreen.hpp"

#include "app/Globals.hpp"
#include "app/LevelFlow.hpp"
#include "bridge/GoogleAnalytics.hpp"
#include "bridge/demoClass.hpp"
#include "common/CapturePhoto.hpp"
#include "common/Common.hpp"
#include "common/CommonBotton.hpp"
#include "common/ParticleSetup.hpp"
#include "engine/actions/Actions.hpp"
#include "engine/events/EventDispatcher.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Director.hpp"
#include "engine/text/Label.hpp"
#include "popups/CompletePopup.hpp"

namespace {
// The analytics names of the screens that may stand in here; the house entry has its own spelling.
constexpr struct {
    const char* layer;
    const char* screen;
} kScreenNames[] = {
    {"VidayView", "Zorvelle : VidayView"},
    {"GruhPravesh", "Zorvelle : gruh pravesh"},
    {"RingFinding1", "Zorvelle : RingFinding1"},
    {"RingFinding2", "Zorvelle : RingFinding2"},
    {"Reception_Decoration", "Zorvelle : Reception_Decoration"},
    {"Prank_view", "Zorvelle : Prank_view"},
};

constexpr int kParticlesZ = 100;
constexpr int kDoneZ = 5;
constexpr int kPopupZ = 100;
constexpr int kPopupTag = 8862;
constexpr float kFinishDelay = 0.4f;  // as the activities: the tap effect, then the photo

zv::EventDispatcher& dispatcher() { return zv::Director::getInstance()->getEventDispatcher(); }
}  // namespace

bool PlaceholderScreen::initWithBackground(const std::string& backgroundFile, const std::string& layerName) {
    if (!zv::Layer::init()) return false;
    // A layer name missing from the table sends no screen name.
    for (const auto& name : kScreenNames)
        if (layerName == name.layer) GoogleAnalytics::sendScreen(name.screen);
    demoClass::OmbrelPromotion_ShowHomeScreenPopup(false);
    demoClass::OmbrelPromotion_HideMoreButton();

    const zv::Size win = zv::Director::getInstance()->getWinSize();
    // The inset moves the controls outwards: with I5_Width at 120 and a window 1024 wide, the
    // level button sits at x = 60 - 120 = -60 and the skip button at 1024 - 80 + 120 = 1064.
    const float inset = isIphone5 ? static_cast<float>(I5_Width) : 0.0f;
    zv::Sprite* background = createSprite(this, backgroundFile, {win.width / 2, win.height / 2});
    if (isIphone5) {
        setScaleX(viewScaleXValue);
        background->setScaleX(bgScaleXValue);
    }

    zv::Label* name = createLabelSystem(this, ViewName(), "Arial Rounded MT Bold", win.width / 2, win.height - 40, 44,
                                        zv::Color3B::white(), 0);
    name->enableOutline({74, 36, 16, 255}, 3);

    m_overlay = CommonBotton::create();
    addChild(m_overlay, CommonBotton::kZOrder, CommonBotton::kTag);
    m_overlay->levelButton()->setPosition(60.0f - inset, win.height - 70.0f);
    m_overlay->skipButton()->setPosition(win.width - 80.0f + inset, win.height - 90.0f);

    m_done = createSprite(this, "Done.png", {win.width - 150.0f + inset, 90.0f}, kDoneZ);
    ScaleInOutEffect(m_done);

    m_particles = ParticleSetup::create();
    addChild(m_particles, kParticlesZ);
    m_touchListener = dispatcher().addTouchListener(
        this, {.swallows = true, .onBegan = [this](const zv::Touch& t) { return onTouchesBegan(t); }});
    return true;
}

bool PlaceholderScreen::onTouchesBegan(const zv::Touch& touch) {
    // The bounding box is in the parent's coordinates, so the touch is converted to them first;
    // this also accounts for the layer's horizontal scale.
    const zv::Vec2 at = m_done->getParent()->convertToNodeSpace(touch.getLocation());
    if (!m_done->getBoundingBox().contains(at)) return false;
    // Switched off at the first hit, so that a second tap during the 0.4 s wait cannot queue
    // finishPlay again.
    dispatcher().setListenerEnabled(m_touchListener, false);
    // The pulse ends first, or it would go on changing the button's scale during the tap effect.
    m_done->stopAllActions();
    TapEffect(m_done);
    runAction(zv::Sequence::create(zv::DelayTime::create(kFinishDelay), zv::CallFunc::create([this] { finishPlay(); })));
    return true;
}

void PlaceholderScreen::CapturePhoto() { capturePhoto(this, {m_overlay, m_done}); }

// The photo is taken before the popup is created, so the popup cannot appear in it. The popup
// follows after another 0.4 s, about 0.8 s from the tap.
void PlaceholderScreen::finishPlay() {
    m_particles->ResetParticle(true, {}, 0.0f);
    CapturePhoto();
    runAction(zv::Sequence::create(zv::DelayTime::create(kFinishDelay), zv::CallFunc::create([this] {
                                       unscheduleAllCallbacks();
                                       addChild(CompletePopup::create(), kPopupZ, kPopupTag);
                                   })));
}

/*
 * Puts a hold-to-continue panel over the running scene and runs a callback according to how it
 * ends. ask freezes the scene and adds the gate; a touch on the round button starts a timed ring
 * action, whose end leads through pass to close(true), while the other ways out reach
 * close(false). close is the one place that runs a callback. g_open allows one gate at a time, and
 * m_frozen remembers which nodes have to be resumed.
 */
#include "popups/GrownUpGate.hpp"

#include "common/LinkGate.hpp"
#include "common/NodeFactories.hpp"
#include "common/SceneListeners.hpp"
#include "common/ScreenFit.hpp"
#include "common/SoundCues.hpp"
#include "core/Globals.hpp"
#include "core/SceneFactory.hpp"
#include "engine/actions/Actions.hpp"
#include "engine/actions/Progress.hpp"
#include "engine/events/EventDispatcher.hpp"
#include "engine/events/KeyListener.hpp"
#include "engine/render/ProgressTimer.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/text/Label.hpp"

namespace {
// Does not own the gate: the scene does. It is cleared in close, onExit and the destructor, so it
// does not point at a gate that has gone.
GrownUpGate* g_open = nullptr;

// Every link of the toolkit below goes through this gate.
[[maybe_unused]] const bool g_installed = [] {
    // Runs while the program's globals are initialised, so no caller has to install the gate. Only
    // the pass callback is given; closing the gate early simply drops the link.
    setLinkGate([](std::function<void()> open) { GrownUpGate::ask(std::move(open)); });
    return true;
}();

constexpr int kGateZ = 1 << 30;
constexpr int kHoldTag = 7301;
// In the panel's own space (it is 620 x 420).
constexpr zv::Vec2 kTitleAt{310, 372};
constexpr zv::Vec2 kWordsAt{310, 300};
constexpr zv::Vec2 kHoldAt{310, 142};
constexpr zv::Vec2 kCloseAt{584, 384};
constexpr zv::Color3B kTitleColour{158, 27, 50};
constexpr zv::Color3B kWordsColour{74, 36, 16};

zv::Label* gateLabel(zv::Node* parent, const char* english, const char* hindi, zv::Vec2 at, float size,
                     zv::Color3B colour) {
    zv::Label* label = isHindi ? createLabelSystem(parent, hindi, "Arial Rounded MT Bold", at.x, at.y, size, colour, 1)
                               : createLabel(parent, english, "arialbd_0.ttf", at.x, at.y, size, colour, 1);
    label->setHorizontalAlignment(zv::TextHAlignment::Center);
    label->setGlobalZOrder(GrownUpGate::kGlobalZ);
    return label;
}

zv::Sprite* gateSprite(zv::Node* parent, const char* file, zv::Vec2 at, int z = 0) {
    zv::Sprite* sprite = createSprite(parent, file, at, z);
    sprite->setGlobalZOrder(GrownUpGate::kGlobalZ);
    return sprite;
}
}  // namespace

GrownUpGate* GrownUpGate::current() { return g_open; }

GrownUpGate* GrownUpGate::ask(std::function<void()> onPassed, std::function<void()> onClosed) {
    // The callbacks of the second ask are discarded without being called.
    if (g_open) return g_open;
    zv::Scene* scene = zv::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    auto* gate = createLayer<GrownUpGate>();
    if (!gate) return nullptr;
    gate->m_onPassed = std::move(onPassed);
    gate->m_onClosed = std::move(onClosed);
    // Must come before addChild: otherwise the walk would pause the gate too, and neither its
    // listeners nor the ring would run.
    gate->freeze(scene);
    scene->addChild(gate, kGateZ);
    g_open = gate;
    return gate;
}

GrownUpGate::~GrownUpGate() {
    if (g_open == this) g_open = nullptr;
}

void GrownUpGate::onExit() {
    // The frozen nodes include the scene that holds this gate: keeping them would keep it alive.
    m_frozen.clear();
    // A gate leaving with its scene runs neither callback. When close has removed it, this is
    // already done and changes nothing.
    if (g_open == this) g_open = nullptr;
    zv::Layer::onExit();
}

bool GrownUpGate::init() {
    if (!zv::Layer::init()) return false;
    const zv::Size win = screen::winSize();
    setGlobalZOrder(kGlobalZ);

    m_dimmer = gateSprite(this, "Complete_PopupBg.png", {win.width / 2, win.height / 2});
    m_dimmer->setOpacity(255);
    m_panel = gateSprite(this, "Gate_Panel.png", {win.width / 2, win.height / 2});
    gateLabel(m_panel, "For grown-ups", "बड़ों के लिए", kTitleAt, 44, kTitleColour);
    zv::Label* words = gateLabel(m_panel, "Hold the button for 3 seconds", "बटन को 3 सेकंड तक दबाए रखें", kWordsAt,
                                 32, kWordsColour);
    words->setDimensions(520, 0);

    m_ring = zv::ProgressTimer::create(zv::Sprite::create("Gate_Ring.png"));
    m_ring->setType(zv::ProgressType::Radial);
    m_ring->setPercentage(0);
    m_ring->setPosition(kHoldAt);
    m_ring->setGlobalZOrder(kGlobalZ);
    // The ring lies at local z 1, under the round button at 2 and the close button at 3, since all
    // share one global z.
    m_panel->addChild(m_ring, 1);
    m_hold = gateSprite(m_panel, "Gate_Hold.png", kHoldAt, 2);
    m_close = gateSprite(m_panel, "Gate_Close.png", kCloseAt, 3);
    // Drawn for the 4:3 window like every popup: on wider screens the layer is squeezed back.
    squeezeForWideScreen(this, m_dimmer);

    // A touch cancelled by the system counts as letting go, so an interrupted hold cannot run on
    // to the end.
    m_touchListener = dispatcher().addTouchListener(
        this, {.swallows = true,
               .onBegan = [this](const zv::Touch& t) { return onBegan(t); },
               .onMoved = [this](const zv::Touch& t) { onMoved(t); },
               .onEnded = [this](const zv::Touch& t) { onEnded(t); },
               .onCancelled = [this](const zv::Touch& t) { onEnded(t); }});
    m_keyListener = dispatcher().addKeyListener(this, {.onKeyReleased = [this](int key) {
                                                           if (key == zv::kKeyBack) close(false);
                                                       }});
    return true;
}

bool GrownUpGate::inside(const zv::Node* node, const zv::Touch& touch) const {
    // A bounding box is given in the parent's space, so the touch is taken there; this also allows
    // for the squeeze of the layer on wide screens.
    const zv::Vec2 at = node->getParent()->convertToNodeSpace(touch.getLocation());
    return node->getBoundingBox().contains(at);
}

bool GrownUpGate::onBegan(const zv::Touch& touch) {
    // During a hold a second finger coming down is swallowed and changes nothing, so it cannot
    // restart the ring.
    if (m_closing || m_holding) return true;
    if (inside(m_hold, touch)) {
        startHold();
    } else if (inside(m_close, touch)) {
        TapButtonSound();
        close(false);
    } else if (!inside(m_panel, touch)) {
        close(false);  // a child tapping about: back to the game
    }
    return true;  // nothing below ever sees a touch while the gate is open
}

void GrownUpGate::onMoved(const zv::Touch& touch) {
    if (m_holding && !m_closing && !inside(m_hold, touch)) close(false);
}

void GrownUpGate::onEnded(const zv::Touch&) {
    if (m_holding && !m_closing) close(false);  // let go too soon
}

void GrownUpGate::startHold() {
    m_holding = true;
    TapSound();
    // The pressed look also shrinks the box that onMoved tests, so the scale decides how far the
    // finger may stray.
    m_hold->setScale(0.92f);
    m_ring->stopAllActions();
    // The ring is the timer itself: 50 percent at 1.5 s, 100 at 3 s, then pass. Closing earlier
    // removes the ring with the gate, so pass is not reached.
    zv::Action* hold = zv::Sequence::create(zv::ProgressFromTo::create(kHoldSeconds, 0, 100),
                                            zv::CallFunc::create([this] { pass(); }));
    hold->setTag(kHoldTag);
    m_ring->runAction(hold);
}

void GrownUpGate::pass() { close(true); }

void GrownUpGate::close(bool passed) {
    // The first reason to close wins; later ones find the flag set and cannot run a second
    // callback.
    if (m_closing) return;
    m_closing = true;
    dispatcher().setListenerEnabled(m_touchListener, false);
    dispatcher().setListenerEnabled(m_keyListener, false);
    // Leaving the parent may drop the last reference; this one keeps the gate alive until the
    // callback has returned.
    zv::Ref<GrownUpGate> keep(this);
    // Taken out of the member first. It runs last, with the scene thawed and g_open empty, so it
    // can start actions or ask for a new gate.
    std::function<void()> then = passed ? std::move(m_onPassed) : std::move(m_onClosed);
    thaw();
    if (g_open == this) g_open = nullptr;
    removeFromParent();
    if (then) then();
}

void GrownUpGate::freeze(zv::Node* scene) {
    const std::function<void(zv::Node*)> walk = [&](zv::Node* node) {
        // Nodes already paused are not recorded, but their children are still visited: under an
        // open exit popup the scene's layer is paused while the popup inside it runs.
        if (!node->isPaused()) {
            node->pause();
            // The reference keeps the node alive until thaw, even if it is taken out of the scene
            // meanwhile.
            m_frozen.emplace_back(node);
        }
        // A copy, so the walk does not depend on the live child list.
        const std::vector<zv::Node*> children = node->getChildren();
        for (zv::Node* child : children) walk(child);
    };
    walk(scene);
}

// Only what the gate paused: a scene frozen by a popup below stays frozen.
void GrownUpGate::thaw() {
    for (const zv::Ref<zv::Node>& node : m_frozen) node->resume();
    m_frozen.clear();
}

/*
 * Builds a vertical scroll column of icon buttons, one per store URL, and opens the matching page
 * when a button is released. The button's action tag is the link between the two: init stores the
 * row index in it, and MoreGameHolderPressed reads it back to pick the URL. The page opens only
 * from the callback handed to GrownUpGate::ask. The layer's own touch listener is separate from
 * the buttons and only records the last touch point.
 */
#include "menus/moreGame.hpp"

#include <algorithm>

#include "core/BuildSettings.hpp"
#include "common/SoundCues.hpp"
#include "common/SceneListeners.hpp"
#include "engine//actions/Actions.hpp"
#include "engine/base/Random.hpp"
#include "engine/events/EventDispatcher.hpp"
#include "engine/files/FileUtils.hpp"
#include "engine/platform/UrlOpener.hpp"
#include "engine/scene/Director.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/ScrollView.hpp"
#include "popups/GrownUpGate.hpp"

namespace {
// Paired with settings::kMoreGameUrls by index, so reordering one list means reordering the other.
// The build loop runs over the URLs, so this list must have at least as many entries.
constexpr const char* kIcons[] = {"MoreGamesIconButton1.png", "MoreGamesIconButton2.png", "MoreGamesIconButton4.png",
                                  "MoreGamesIconButton5.png", "MoreGamesIconButton7.png"};
// Given to the scroll view and again to each button, so that they sort at the same global depth.
constexpr float kGlobalZ = 5000.0f;
constexpr zv::Size kViewSize{100, 500};
constexpr zv::Vec2 kViewAt{960, 150};
// One icon (94 high) and its gap.
constexpr float kIconStep = 100.0f;


zv::ActionInterval* wiggle() {
    const float pause = 2.0f + 2.0f * zv::Random::next01();
    return zv::Sequence::create(zv::DelayTime::create(pause), zv::RotateTo::create(0.15f, -5.0f),
                                zv::RotateTo::create(0.15f, 5.0f), zv::RotateTo::create(0.15f, 0.0f));
}
}  // namespace

bool moreGame::init() {
    if (!zv::Layer::init()) return false;
    m_scroll = zv::ui::ScrollView::create();
    m_scroll->setContentSize(kViewSize);
    m_scroll->setPosition(kViewAt);
    m_scroll->setDirection(zv::ui::ScrollView::Direction::Vertical);
    m_scroll->setBounceEnabled(true);
    m_scroll->setTouchEnabled(true);
    m_scroll->setScrollBarEnabled(false);
    m_scroll->scrollToBottom(0.0f, false);
    addChild(m_scroll);
    // Runs on this layer, whose m_scroll the callback uses: after one second the column glides to
    // its top over another second.
    runAction(zv::Sequence::create(zv::DelayTime::create(1.0f),
                                   zv::CallFunc::create([this] { m_scroll->scrollToTop(1.0f, true); })));
    m_scroll->setGlobalZOrder(kGlobalZ);

    m_storeUrls.assign(std::begin(settings::kMoreGameUrls), std::end(settings::kMoreGameUrls));
    m_icons.assign(std::begin(kIcons), std::end(kIcons));
    const float width = m_scroll->getContentSize().width;
    // Packed close enough that all five fit in the view: no icon is ever cut at its edge.
    const float rows = kIconStep * static_cast<float>(m_storeUrls.size());
    // The inner area is never shorter than the view. Five rows need 5 * 100 = 500, exactly the
    // view height; a sixth would make it 600 and scrollable.
    m_scroll->setInnerContainerSize({width, std::max(m_scroll->getContentSize().height, rows)});
    // The inner size resets the view to the top; the column starts at its bottom.
    m_scroll->jumpToBottom();
    // Rows are laid from the top down, each centre half a step inside its slot: with a height of
    // 500 they sit at 450, 350, 250, 150 and 50.
    float y = m_scroll->getInnerContainerSize().height - kIconStep / 2;
    for (size_t i = 0; i < m_storeUrls.size(); ++i) {
        const std::string& icon = m_icons[i];
        // A loose file of that name wins; otherwise the name is looked up as a sprite frame from a
        // loaded sheet.
        const auto type = zv::FileUtils::instance().isFileExist(icon) ? zv::ui::TextureResType::Local
                                                                      : zv::ui::TextureResType::Plist;
        zv::ui::Button* button = zv::ui::Button::create(icon, icon, icon, type);
        button->setPosition(width / 2, y);
        m_scroll->addChild(button);
        button->setActionTag(static_cast<int>(i));
        button->addTouchEventListener(
            [this](zv::RefCounted* sender, zv::ui::TouchEventType t) { MoreGameHolderPressed(sender, t); });
        button->runAction(zv::RepeatForever::create(wiggle()));
        button->setGlobalZOrder(kGlobalZ);
        m_buttons.emplace_back(button);
        y -= kIconStep;
    }

    m_touchListener = dispatcher().addTouchListener(
        this, {.onBegan = [this](const zv::Touch& t) { return onTouchesBegan(t); },
               .onMoved = [this](const zv::Touch& t) { onTouchesMoved(t); },
               .onEnded = [this](const zv::Touch& t) { onTouchesEnded(t); }});
    dispatcher().setEnabled(true);
    return true;
}

// Reacts to the release only, and ignores a sender that is not a button or a tag outside the URL
// list.
void moreGame::MoreGameHolderPressed(zv::RefCounted* sender, zv::ui::TouchEventType type) {
    if (type != zv::ui::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<zv::ui::Button*>(sender);
    if (!button) return;
    const int tag = button->getActionTag();
    if (tag < 0 || tag >= static_cast<int>(m_storeUrls.size())) return;
    // Copied and captured by value, so the callback needs neither this layer nor its list when it
    // runs.
    const std::string url = m_storeUrls[static_cast<size_t>(tag)];
    GrownUpGate::ask([url] {
        TapButtonSound();
        zv::openUrl(url);
    });
}

bool moreGame::onTouchesBegan(const zv::Touch& touch) {
    m_lastTouch = convertToNodeSpace(touch.getLocation());
    return true;
}
void moreGame::onTouchesMoved(const zv::Touch& touch) { m_lastTouch = convertToNodeSpace(touch.getLocation()); }
void moreGame::onTouchesEnded(const zv::Touch& touch) { m_lastTouch = convertToNodeSpace(touch.getLocation()); }
// These two switch only the layer's own listener; the buttons' callbacks were registered on the
// buttons themselves.
void moreGame::EnableTouch() { dispatcher().setListenerEnabled(m_touchListener, true); }
void moreGame::DisableTouch() { dispatcher().setListenerEnabled(m_touchListener, false); }

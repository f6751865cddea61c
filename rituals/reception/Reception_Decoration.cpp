/*
 * Runs the stage-dressing scene as two sliding panels over a stage of five pieces. A thumbnail tap
 * picks a category and swaps the main panel for the option panel; an option tap writes its number
 * to that category's global, changes the piece's picture, and plays sparkle and praise. The
 * category index ties everything together: the table rows, pieces, thumbnails, glows, options,
 * ticks and done flags all use it. Running actions on either panel act as the input lock, so
 * delayed steps are run on the main panel. When all five done flags are set, Done appears, and
 * tapping it hands over to Prank_view.
 */
#include "rituals/reception/Reception_Decoration.hpp"

#include <algorithm>
#include <string>

#include "common/CommonBotton.hpp"
#include "common/Effects.hpp"
#include "common/HintAnimation.hpp"
#include "common/NodeFactories.hpp"
#include "common/ParticleSetup.hpp"
#include "common/ScreenFit.hpp"
#include "common/SoundCues.hpp"
#include "common/Toolkit.hpp"
#include "core/Globals.hpp"
#include "core/Navigation.hpp"
#include "engine/actions/Actions.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Layer.hpp"

namespace {
// One row per category, in panel order.
struct Category {
    const char* optionPattern;  // the panel's option tiles, 1..5
    const char* piecePattern;   // the stage picture the choice shows, 1..5
    int* global;                // what the prank game reads
    const char* voice;          // the English line; null for the stage
};
const Category kCategoryTable[Reception_Decoration::kCategories] = {
    {"RDSubPanel_1_%d.png", "RDBackground%d.png", &Background_no, "Select the background.mp3"},
    {"RDSubPanel_2_%d.png", "RDFlowerpot%d.png", &Flowerpot_no, "Pick some nice flower pots.mp3"},
    {"RDSubPanel_3_%d.png", "RDCurtain%d.png", &floor_no, "Choose the suitable carpet.mp3"},
    {"RDSubPanel_4_%d.png", "RDSofa%d.png", &Sofa_no, "Choose your favourite traditional sofa.mp3"},
    {"RDSubPanel_5_%d.png", "RDStage%d.png", &Stage_no, nullptr},
};
// The values index kCategoryTable and the per-category arrays, so their order has to match the
// table rows. Moving a row without its value here would put one category's picture on another
// category's piece.
enum Piece { kBackdrop = 0, kPots = 1, kCarpet = 2, kSofa = 3, kStage = 4 };
// The decoration voices carry this spelling of the prefix in the package.
constexpr const char* kHindiVoicePrefix = "Hinid_";

struct StagePiece {
    Piece piece;
    zv::Vec2 at;
    int z;
};
// Built in this order; the z-orders put the carpet under the stage and the sofa in front of all.
constexpr StagePiece kStagePieces[] = {
    {kCarpet, {507, -11}, 2}, {kBackdrop, {497, 533}, 4}, {kStage, {510, 166}, 3},
    {kPots, {521, 355}, 5},   {kSofa, {513, 352}, 6},
};
constexpr int kHallZ = 1;

constexpr zv::Vec2 kPotBursts[] = {{258, 330}, {777, 330}};
constexpr zv::Vec2 kCarpetBurst{506, 43};
constexpr zv::Vec2 kSofaBurst{516, 362};
constexpr zv::Vec2 kStageBurst{506, 218};
// Above the sofa at 6, the front piece of the stage, and just under the panels at 20, so a sparkle
// never covers the options.
constexpr int kBurstZ = 19;
constexpr const char* kBurstFile = "ToolCompleted.plist";
constexpr const char* kBurstSound = "particle 1.mp3";

constexpr int kPanelZ = 20;
constexpr float kPanelY = -10.0f;
constexpr float kPanelHiddenX = -500.0f;
// How far a panel reaches right of its place (the close button's edge), with room for its pop.
constexpr float kPanelReach = 220.0f;
constexpr float kLevelButtonFromPanel = 250.0f;
constexpr zv::Vec2 kPanelPicture{71, 403};
// The fifth place repeats the first because that thumbnail belongs to the second page. The two
// share the spot by scaling: at rest one of them is at scale 0.
constexpr zv::Vec2 kThumbnailPlaces[] = {{64, 595}, {64, 465}, {64, 335}, {64, 205}, {64, 595}};
constexpr zv::Vec2 kPreviousAt{72, 703};
constexpr zv::Vec2 kNextAt{72, 106};
constexpr zv::Vec2 kCloseAt{157, 674};
constexpr float kOptionX = 66.0f;
// Tile k stands at the top minus 105 times k, so the rows fall at 610, 505, 400, 295 and 190. The
// carpet tiles start 10 lower and end at 180.
constexpr float kOptionTopY = 610.0f;
constexpr float kCarpetOptionTopY = 600.0f;
constexpr float kOptionStep = 105.0f;
constexpr float kTickInset = 20.0f;
// The arrow opacities double as the enabled flag: onTouchesBegan accepts an arrow only when its
// opacity equals kArrowOn. Fading an arrow for looks alone would also switch it off.
constexpr uint8_t kArrowOn = 255;
constexpr uint8_t kArrowOff = 150;

constexpr float kPageScaleTime = 0.2f;
// Tags the page scaling so that a thumbnail tap lets it finish.
constexpr int kPageScaleTag = 4101;
constexpr float kPanelDelay = 0.3f;
constexpr float kShowMainTime = 0.5f;
constexpr float kHideMainTime = 0.5f;
constexpr float kShowOptionsTime = 0.5f;
constexpr float kHideOptionsTime = 1.0f;
constexpr float kHintDelay = 0.2f;
constexpr float kDoneGrowDelay = 1.0f;
constexpr float kShowerDelay = 0.1f;
constexpr zv::Vec2 kShowerAt{512, 384};
constexpr float kLeaveDelay = 0.3f;
constexpr float kPrankFade = 1.0f;

using screen::winSize;

// One voice-over or effect, once, at full gain.

// Stops a voice this scene started (0: none yet).
void stopVoice(unsigned id) {
    if (id) zv::AudioEngine::instance().stopEffect(id);
}

// The tag goes on the outer ease action, since that is the one the node runs and getActionByTag
// finds.
zv::ActionInterval* pageScale(float to) {
    zv::ActionInterval* scale = zv::EaseBounceInOut::create(zv::ScaleTo::create(kPageScaleTime, to));
    scale->setTag(kPageScaleTag);
    return scale;
}
}  // namespace

bool Reception_Decoration::init() {
    const zv::Size win = winSize();
    if (!initActivity({.screenName = "Zorvelle : Reception_Decoration",
                       .background = "Reception_Background.png",
                       .levelButton = {leftEdgeX(kLevelButtonFromPanel), win.height - 90.0f},
                       // The last level has nothing to skip to.
                       .skipButton = kOutOfSight}))
        return false;
    // A result frame left open by an earlier scene (a lost ring contest) would keep the overlay
    // deaf for the whole level.
    frame_open = false;

    addDoneButton({rightEdgeX(210.0f), win.height - 90.0f});
    // Has to come before the level button is moved and the panels are built, because both read
    // m_panelShownX and buildOptionPanel also reads m_panelHiddenX.
    placePanels();
    // The level button keeps its place beside the panel's close button.
    overlay()->levelButton()->setPositionX(m_panelShownX + kLevelButtonFromPanel);
    buildStage();
    createPanel();
    return true;
}

// The panels belong at the screen's left edge, `I5_Width` out from the design's. Both places are
// kept to what the squeezed layer shows: an inset wider than the screen's margin would push the
// thumbnails off it, and on screens wider than 16:9 the hidden place would leave the close button
// peeking in at the edge.
void Reception_Decoration::placePanels() {
    const float screenLeft = convertToNodeSpace({0.0f, 0.0f}).x;
    m_panelShownX = std::max(leftEdgeX(0.0f), screenLeft);
    // With the screen's edge at 0 the hidden place stays at -500. With the edge at -300 it becomes
    // -520, which leaves the full reach of 220 outside the screen.
    m_panelHiddenX = std::min(kPanelHiddenX, screenLeft - kPanelReach);
}

void Reception_Decoration::buildStage() {
    hall()->setLocalZOrder(kHallZ);
    // The globals outlive the scene, so each visit puts them back to 1. That agrees with the
    // number 1 pictures loaded below and with the ticks buildOptionPanel shows on the first tiles.
    for (int c = 0; c < kCategories; ++c) *kCategoryTable[c].global = 1;
    for (const StagePiece& piece : kStagePieces) {
        const std::string file = getFormatedString(kCategoryTable[piece.piece].piecePattern, 1);
        m_pieces[piece.piece] = createSprite(this, file, piece.at, piece.z);
    }
    if (isIphone5) m_pieces[kStage]->setScaleX(bgScaleXValue);
}

void Reception_Decoration::createPanel() {
    buildMainPanel();
    buildOptionPanel();
    // Until this is filled the counts are 0, and both the option loop in onTouchesBegan and the
    // one in ShowSubPanel would do nothing.
    m_optionCount.fill(kOptions);
    // The thumbnail's position is in panel space, while the hand is placed in this layer's space,
    // hence the trip through world space. The main panel already stands at its shown place here,
    // so the result is final.
    const zv::Vec2 hand = convertToNodeSpace(m_mainPanel->convertToWorldSpace(m_thumbs[0]->getPosition()));
    hints()->ShowTapHintHand(hand, 0.0f, kHintDelay, 1.0f);
}

void Reception_Decoration::buildMainPanel() {
    m_mainPanel = zv::Layer::create();
    m_mainPanel->setPosition(m_panelShownX, kPanelY);
    addChild(m_mainPanel, kPanelZ);
    createSprite(m_mainPanel, "Common_Panel.png", kPanelPicture);
    for (int c = 0; c < kCategories; ++c) {
        m_thumbs[c] = createSprite(m_mainPanel, getFormatedString("RDPanelThumb%d.png", c + 1), kThumbnailPlaces[c]);
        const zv::Size size = m_thumbs[c]->getContentSize();
        // The glow is a child of its thumbnail, so it shrinks and grows with it when the page
        // turns. Its z of -1 draws it behind the picture.
        m_glows[c] = createSprite(m_thumbs[c], "Common_Button_Glow.png", {size.width / 2, size.height / 2}, -1);
        m_glows[c]->setOpacity(0);
        // Scale 0 is how this scene hides a thumbnail or a tile: hit() refuses such a node. With
        // four thumbnails on the first page, only index 4 starts hidden.
        if (c >= kFirstPageThumbnails) m_thumbs[c]->setScale(0.0f);
    }
    m_previous = createSprite(m_mainPanel, "Common_Previous.png", kPreviousAt);
    m_previous->setOpacity(kArrowOff);
    m_previous->setTexture("Common_Previous_Disable.png");
    m_next = createSprite(m_mainPanel, "Common_Next.png", kNextAt);
    m_next->setOpacity(kArrowOn);
}

void Reception_Decoration::buildOptionPanel() {
    m_optionPanel = zv::Layer::create();
    m_optionPanel->setPosition(m_panelHiddenX, kPanelY);
    addChild(m_optionPanel, kPanelZ);
    createSprite(m_optionPanel, "Common_Panel.png", kPanelPicture);
    m_close = createSprite(m_optionPanel, "Common_Close.png", kCloseAt);
    for (int c = 0; c < kCategories; ++c) {
        const float top = c == kCarpet ? kCarpetOptionTopY : kOptionTopY;
        for (int k = 0; k < kOptions; ++k) {
            zv::Sprite* tile = createSprite(m_optionPanel, getFormatedString(kCategoryTable[c].optionPattern, k + 1),
                                            {kOptionX, top - kOptionStep * static_cast<float>(k)});
            const zv::Size size = tile->getContentSize();
            // As a child of the tile, the tick disappears with it at scale 0. Its visibility is
            // also the record of which option is chosen, read by onTouchesBegan and showHint.
            zv::Sprite* tick = createSprite(tile, "PanelRIght.png", {size.width - kTickInset, size.height / 2});
            // Option 1 is what every global starts with.
            tick->setVisible(k == 0);
            if (c != 0) tile->setScale(0.0f);
            m_options[c][k] = tile;
            m_ticks[c][k] = tick;
        }
    }
}

// ---- the panels ----

void Reception_Decoration::ShowMainPanel() {
    m_mainPanel->stopAllActions();
    m_mainPanel->runAction(zv::MoveTo::create(kShowMainTime, {m_panelShownX, kPanelY}));
}

void Reception_Decoration::HideMainPanel() {
    m_mainPanel->stopAllActions();
    m_mainPanel->runAction(zv::MoveTo::create(kHideMainTime, {m_panelHiddenX, kPanelY}));
}

void Reception_Decoration::HideSubPanel() {
    m_optionPanel->stopAllActions();
    m_optionPanel->runAction(zv::MoveTo::create(kHideOptionsTime, {m_panelHiddenX, kPanelY}));
}

void Reception_Decoration::ShowSubPanel(int category) {
    m_optionPanel->stopAllActions();
    // The hint waits for the slide to end because showHint works out the hand's place from where
    // the panel is at that moment.
    m_optionPanel->runAction(zv::Sequence::create(zv::MoveTo::create(kShowOptionsTime, {m_panelShownX, kPanelY}),
                                                  zv::CallFunc::create([this, category] { showHint(category); })));
    for (auto& options : m_options)
        for (zv::Sprite* tile : options) {
            // Every tile of every category is cleared first, with its actions stopped so that none
            // can scale it up again afterwards. All categories share the same column, so leftovers
            // would overlap the new tiles.
            tile->stopAllActions();
            tile->setScale(0.0f);
        }
    for (int k = 0; k < m_optionCount[category]; ++k) m_options[category][k]->setScale(1.0f);
}

void Reception_Decoration::showHint(int category) {
    // Index 1 is the usual target; if it carries the tick, index 2 is used. With option 1 ticked
    // the hand points to option 2, and with option 2 ticked it points to option 3.
    const int k = m_ticks[category][1]->isVisible() ? 2 : 1;
    zv::Sprite* tile = m_options[category][k];
    const zv::Vec2 hand = convertToNodeSpace(m_optionPanel->convertToWorldSpace(tile->getPosition()));
    hints()->ShowTapHintHand(hand, 0.0f, kHintDelay, 1.0f);
}

bool Reception_Decoration::panelsSliding() const {
    // Any action on a panel counts, including the short delay that comes before a slide. Putting
    // other long-running actions on a panel would block touches for as long as they last.
    return m_mainPanel->getNumberOfRunningActions() > 0 || m_optionPanel->getNumberOfRunningActions() > 0;
}

// ---- sound and sparkle ----

void Reception_Decoration::Staring_Vocal(int type) {
    stopVoice(m_voiceId);
    // The old voice is stopped before this test, so type 5, the stage, falls silent without a new
    // line. The test also keeps the stage row's null voice from reaching std::string below.
    if (type < 1 || type > kCategories - 1) return;
    const char* line = kCategoryTable[type - 1].voice;
    m_voiceId = playOnce(isHindi ? std::string(kHindiVoicePrefix) + line : std::string(line));
}

// The shared compliment cuts every effect, which would silence the tap and the sparkle that
// start in the same frame: here it replaces only the voices of this scene.
void Reception_Decoration::praise() {
    stopVoice(m_complimentId);
    stopVoice(m_voiceId);
    m_complimentId = playOnce(appreciationVocalFor(zv::Random::next32()));
}

void Reception_Decoration::playParticle(zv::Vec2 at) {
    playOnce(kBurstSound);
    zv::ParticleSystem* burst = AddParticle(this, kBurstFile, at, false, true, kBurstZ);
    if (!burst) return;
    const zv::Size win = winSize();
    // Stretches the burst from the 1024 by 768 design to the window: a window of 1280 by 768 gives
    // scales of 1.25 and 1.
    burst->setScale(win.width / 1024.0f, win.height / 768.0f);
}

void Reception_Decoration::CheckViewDone() {
    // Options can still be changed after Done has appeared; this keeps the shower and Done's
    // entrance from running again.
    if (m_doneAnnounced) return;
    for (bool done : m_categoryDone)
        if (!done) return;
    zv::log("View Done");
    particles()->ResetParticle(true, kShowerAt, kShowerDelay);
    showDone(kDoneGrowDelay);
    m_doneAnnounced = true;
}

// ---- touches ----

bool Reception_Decoration::hit(const zv::Node* node, const zv::Touch& touch) const {
    if (!node || node->getScaleX() == 0.0f || node->getScaleY() == 0.0f) return false;
    // A bounding box is in the parent's space, so the touch is converted there too. This makes one
    // test serve thumbnails and tiles on panels that move.
    return node->getBoundingBox().contains(node->getParent()->convertToNodeSpace(touch.getLocation()));
}

bool Reception_Decoration::onTouchesBegan(const zv::Touch& touch) {
    m_lastTouch = layerPoint(touch);
    if (doneHit(touch)) leaveForPrank();  // and the touch goes on to the tests below
    if (panelsSliding()) return false;

    if (m_next->getOpacity() == kArrowOn && hit(m_next, touch)) {
        TapEffect(m_next);
        TapMainPanelSound();
        turnPage(1);
        return false;
    }
    if (m_previous->getOpacity() == kArrowOn && hit(m_previous, touch)) {
        TapEffect(m_previous);
        TapMainPanelSound();
        turnPage(0);
        return false;
    }
    if (hit(m_close, touch)) {
        hints()->HideHint();
        TapButtonSound();
        TapEffect(m_close);
        // The wait runs on the main panel so that panelsSliding() holds from this tap on. Touches
        // stay blocked for about 1.3 s: 0.3 s of delay, then the option panel's 1 s slide out.
        m_mainPanel->runAction(zv::Sequence::create(zv::DelayTime::create(kPanelDelay), zv::CallFunc::create([this] {
                                                        HideSubPanel();
                                                        ShowMainPanel();
                                                    })));
        return false;
    }
    for (int k = 0; k < m_optionCount[m_category]; ++k) {
        // The ticked option is passed over, so tapping it again does nothing. As option 1 starts
        // ticked, a category first counts as done when one of options 2 to 5 is taken.
        if (m_ticks[m_category][k]->isVisible() || !hit(m_options[m_category][k], touch)) continue;
        chooseOption(m_category, k);
        return true;
    }
    // Only the page on show: a thumbnail of the other page may still be shrinking away.
    const int first = m_page == 0 ? 0 : kFirstPageThumbnails;
    // Page 0 tests indexes 0 to 3 and page 1 tests index 4 alone.
    const int end = m_page == 0 ? kFirstPageThumbnails : kCategories;
    for (int c = first; c < end; ++c) {
        if (!hit(m_thumbs[c], touch)) continue;
        chooseThumbnail(c);
        return false;
    }
    return false;
}

void Reception_Decoration::onTouchesMoved(const zv::Touch& touch) { m_lastTouch = layerPoint(touch); }
void Reception_Decoration::onTouchesEnded(const zv::Touch& touch) { m_lastTouch = layerPoint(touch); }

// ---- the rules of play ----

void Reception_Decoration::turnPage(int page) {
    m_page = page;
    const bool second = page == 1;
    m_previous->setOpacity(second ? kArrowOn : kArrowOff);
    m_previous->setTexture(second ? "Common_Previous.png" : "Common_Previous_Disable.png");
    m_next->setOpacity(second ? kArrowOff : kArrowOn);
    m_next->setTexture(second ? "Common_Next_Disable.png" : "Common_Next.png");
    for (int c = 0; c < kCategories; ++c) {
        // True when the thumbnail's page is the one being shown. For page 1, index 4 gives true ==
        // true and grows, while index 0 gives false == true and shrinks.
        const bool onPage = (c >= kFirstPageThumbnails) == second;
        // A page turn does not count as sliding, so the other arrow can be tapped halfway.
        // Stopping the old scaling first lets the new one continue from the present size instead
        // of competing with it.
        m_thumbs[c]->stopAllActions();
        m_thumbs[c]->runAction(pageScale(onPage ? 1.0f : 0.0f));
    }
}

void Reception_Decoration::chooseThumbnail(int category) {
    for (int c = 0; c < kCategories; ++c) {
        // A page still turning keeps turning, or a thumbnail of the old page would stay behind.
        if (!m_thumbs[c]->getActionByTag(kPageScaleTag)) m_thumbs[c]->stopAllActions();
        m_glows[c]->setOpacity(0);
    }
    hints()->HideHint();
    TapEffect(m_thumbs[category]);
    TapMainPanelSound();
    // Set at once, though the tiles appear after the delay. No touch can use the new category
    // early, since the sequence below keeps panelsSliding() true.
    m_category = category;
    // The voice types count from 1 and the categories from 0.
    Staring_Vocal(category + 1);
    m_glows[category]->setOpacity(255);
    m_mainPanel->runAction(zv::Sequence::create(zv::DelayTime::create(kPanelDelay), zv::CallFunc::create([this, category] {
                                                    HideMainPanel();
                                                    ShowSubPanel(category);
                                                })));
}

void Reception_Decoration::chooseOption(int category, int k) {
    TapEffect(m_options[category][k]);
    TapMainPanelSound();
    m_chosen = k;
    hints()->HideHint();

    const Category& row = kCategoryTable[category];
    *row.global = k + 1;
    // Tiles count from 0, pictures and globals from 1: the third sofa tile has k = 2, stores 3 in
    // Sofa_no and loads RDSofa3.png.
    m_pieces[category]->setTexture(getFormatedString(row.piecePattern, k + 1));

    switch (category) {
        case kBackdrop: playParticle(m_pieces[kBackdrop]->getPosition()); break;
        case kPots:
            for (zv::Vec2 at : kPotBursts) playParticle(at);
            break;
        case kCarpet: playParticle(kCarpetBurst); break;
        case kSofa: playParticle(kSofaBurst); break;
        default: playParticle(kStageBurst); break;
    }

    // All ticks are cleared here and the new one is set at the end, which keeps exactly one tick
    // per category.
    for (int j = 0; j < kOptions; ++j) {
        m_options[category][j]->setVisible(true);
        m_ticks[category][j]->setVisible(false);
    }
    // Has to be set before CheckViewDone() below, or the choice that completes the fifth category
    // would not bring Done.
    m_categoryDone[category] = true;
    praise();
    CheckViewDone();
    m_ticks[category][k]->setVisible(true);
}

void Reception_Decoration::leaveForPrank() {
    // Keeps later taps from starting the handover a second time during the delay.
    setTouchEnabled(false);
    zv::Sprite* button = doneButton();
    // Ends whatever Done is still running before the tap effect starts. It has to come before the
    // sequence below, which runs on the same button and would otherwise be stopped with the rest.
    button->stopAllActions();
    TapEffect(button);
    button->runAction(zv::Sequence::create(zv::DelayTime::create(kLeaveDelay), zv::CallFunc::create([this] {
                                               handOver("Prank_view", SceneChange::roundFade(kPrankFade));
                                           })));
}

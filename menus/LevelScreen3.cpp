/*
 * Runs the level book: five sheets turning on a tilted layer, with level cards and game links on
 * their faces, turn buttons beside it and a strip of other games below. Building goes in a fixed
 * order: card pictures are looked up on disk, attached to their sheets, then dimmed or lit from
 * the stored unlock flags. Tap tests read the same faces and the current spread, then either start
 * a level through Navigation() or ask the grown-up gate before opening a link. The touch listener
 * doubles as the state "the book listens", which the turn-button forwarding over the strip checks.
 */
#include "menus/LevelScreen3.hpp"

#include <cmath>

#include "core/BuildSettings.hpp"
#include "core/Globals.hpp"
#include "core/Navigation.hpp"
#include "core/SkeletonDataCache.hpp"
#include "core/TransitionRoundFade.hpp"
#include "bridge/GoogleAnalytics.hpp"
#include "bridge/demoClass.hpp"
#include "common/DeveloperPageButton.hpp"
#include "common/Effects.hpp"
#include "common/HintAnimation.hpp"
#include "common/SceneListeners.hpp"
#include "common/ScreenFit.hpp"
#include "common/SoundCues.hpp"
#include "engine/actions/Actions.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/events/EventDispatcher.hpp"
#include "engine/files/FileUtils.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/platform/UrlOpener.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Director.hpp"
#include "engine/storage/UserDefault.hpp"
#include "engine/text/Label.hpp"
#include "engine/transitions/TransitionFade.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/ScrollView.hpp"
#include "menus/LevelBookSpace.hpp"
#include "core/Navigation.hpp"
#include "common/MoreAppBTNCommon.hpp"
#include "popups/GrownUpGate.hpp"
#include "popups/RateUsPopup.hpp"
#include "popups/UpdateAppPopup.hpp"

using book_space::S;
using book_space::sheetScale;

namespace {
constexpr int N = LevelScreen3::kSheetCount;

// The front shows until the sheet has turned past a quarter turn, then the back. A localized flag
// sends that name through localized(), so the Hindi picture must exist under the prefixed name.
struct FacePictures {
    const char* front;
    const char* back;
    bool localizedFront;
    bool localizedBack;
};
// Per sheet 0..4; the back of a sheet is the left page once it has been turned.
constexpr FacePictures kFaces[N] = {
    {"Level_BackCover.png", "Level_BackCoverLast.png", false, false},
    {"PA_Desert_left1.png", "Level_extraPage.png", false, false},
    {"OtherGame2.png", "PA_Desert_left1.png", true, false},
    {"Level_FristPage.png", "OtherGame1.png", false, true},
    {"Level_cover.png", "Level_BackCoverFlip.png", false, false},
};

// Positions are handed out in the order pictures are found, not by the number in the file name. If
// picture 1 is missing, picture 2 takes the first place.
struct ObjectSlots {
    int sheet;
    bool back;
    std::vector<zv::Vec2> positions;
};
// Where the objects found for a face sit, in sheet-local coordinates, in the order found.
const ObjectSlots kObjectSlots[] = {
    {1, false, {{210, 333}, {210, 168}}},
    {2, false, {{250, 180}}},
    {2, true, {{215, 333}, {215, 168}}},
    {3, true, {{250, 180}}},
};
// Highest picture number looked for on each face. Raising it also needs more positions in
// kObjectSlots, or the extra pictures are left out.
constexpr int kObjectsPerFace = 4;
constexpr int kObjectZ = 5;
// Locked entries are paler, not muddy: a light tint at part opacity over the page, and a padlock.
constexpr zv::Color3B kLockedTint{235, 225, 215};
// Set on the card and separately on its captions, so the two fade alike.
constexpr uint8_t kLockedOpacity = 150;
// The padlock and the hand sit on the card's round picture (in the card's own space).
constexpr zv::Vec2 kCardPicture{76, 80};
constexpr float kHintHandScale = 1.1f;

// Names one level card by sheet, face and index into that face's placed objects. The entry's own
// index in the table below is the offset from the first level, so reordering that table changes
// which level's unlock flag a card reads.
struct BookEntry {
    int sheet;
    bool back;
    int object;
};
// Level 38 + i.
constexpr BookEntry kLevelEntries[4] = {{2, true, 0}, {2, true, 1}, {1, false, 0}, {1, false, 1}};

// The link is the first object of the named face, so no object index is kept.
struct LinkObject {
    int sheet;
    bool back;
};
// On spread 1: the left page's link, then the right page's.
constexpr LinkObject kLinks[2] = {{3, true}, {2, false}};

struct CoverLabel {
    const char* english;
    const char* hindi;
    zv::Vec2 at;
    float size;
    zv::TextHAlignment align;
    zv::Color3B color;
};
const CoverLabel kCoverLabels[3] = {
    {"Raj", "राज", {232, 170}, 30, zv::TextHAlignment::Center, {70, 36, 25}},
    {"Weds", "संग", {223, 139}, 20, zv::TextHAlignment::Left, {255, 255, 255}},
    {"Simran", "सिमरन", {232, 109}, 30, zv::TextHAlignment::Center, {70, 36, 25}},
};

// The index here becomes the icon's tag and then the index into settings::kMoreGameUrls, so both
// lists must stay in the same order.
constexpr const char* kMoreGameIcons[] = {"MoreGamesIconButton1.png", "MoreGamesIconButton2.png",
                                          "MoreGamesIconButton4.png", "MoreGamesIconButton5.png",
                                          "MoreGamesIconButton7.png"};
constexpr const char* kFirstLevelSkeletons[] = {"Viday_mama", "Viday_kaka", "Viday_KakaBride", "Viday_papa"};

constexpr float kStripGlobalZ = 5000.0f;
// Comes to 86, the mirror of Next's 938 in a width of 1024.
constexpr float kPreviousFromLeft = 1024 - 938;
constexpr int kPopupZ = 100000;
constexpr float kBookTilt = -10.0f;
// The counted range holds 45 ids, far more than the four cards of this book. It only feeds the
// decision whether the hint hand is still needed.
constexpr int kUnlockCountedFrom = 38;
constexpr int kUnlockCountedTo = 82;

// With Hindi on, "MoreGames_Tab.png" becomes "Hindi_MoreGames_Tab.png"; otherwise the name is
// returned unchanged.
std::string localized(const std::string& file) { return (isHindi ? "Hindi_" : "") + file; }

using screen::winSize;

zv::Texture* loadTexture(const std::string& file) { return zv::TextureCache::instance().addImage(file); }

bool fileExists(const std::string& file) { return zv::FileUtils::instance().isFileExist(file); }

}  // namespace

// Order matters here: both listeners must be registered before openBook(), which switches touch
// off through m_touchListener, and the book must be built before it is set turning. A failed base
// init stops before any sound or child is created.
bool LevelScreen3::init() {
    if (!zv::Layer::init()) return false;
    GoogleAnalytics::sendScreen("LevelScreen3");
    auto& audio = zv::AudioEngine::instance();
    audio.stopBackgroundMusic();
    audio.playBackgroundMusic("LEVEL SCREEN MUSIC.mp3", true);
    scheduleOnce([](float) { demoClass::Show_Banner(); }, 1.0f, "Show_Banner");
    if (isPlayBackgroundMusic) audio.setBackgroundMusicVolume(volume::kMusic);

    frame_open = false;
    demoClass::OmbrelPromotion_ShowHomeScreenPopup(false);
    demoClass::OmbrelPromotion_HideMoreButton();
    // These globals go back to 1 on each entry to the screen, so choices left from an earlier
    // visit don't carry over.
    floor_no = Background_no = Stage_no = Flowerpot_no = Sofa_no = 1;

    createBackground();
    createButtons();
    squeezeForWideScreen(this, m_background);

    m_keyListener = addKeyListenerEnabledLater(this, [this](int key) { onKeyReleased(key); }, "EnabledKeyBack");
    m_touchListener = dispatcher().addTouchListener(this, forwardTouches(this));
    // Also the way in after the home screen's Play, which switched the whole dispatcher off.
    dispatcher().setEnabled(true);
    scheduleUpdate();

    openBook();

    // A null layer just means no such button; the rest of the screen is built regardless.
    if (MoreAppBTNCommon* moreApp = createLayer<MoreAppBTNCommon>()) {
        addChild(moreApp, 100);
        moreApp->button()->setPosition(winSize().width + 60 + screen::edgeShift(), winSize().height - 100);
    }
    offerPrompts();
    createMoreGamesStrip();
    listenForTurnButtonsOverTheStrip();
    preloadFirstLevel();
    return true;
}

void LevelScreen3::createBackground() {
    const zv::Size win = winSize();
    m_background = zv::Sprite::create("LevelBG.png");
    m_background->setPosition(win.width / 2, win.height / 2);
    addChild(m_background, 0);
}

void LevelScreen3::createButtons() {
    const zv::Size win = winSize();
    m_home = zv::Sprite::create("Home.png");
    m_home->setPosition(60 - I5_Width, win.height - 90);
    addChild(m_home, 100);
    // One beat lasts 3.4 seconds: three of rest, 0.2 shrinking to 0.9 and 0.2 growing back.
    m_home->runAction(zv::RepeatForever::create(zv::Sequence::create(
        zv::DelayTime::create(3.0f), zv::ScaleTo::create(0.2f, 0.9f), zv::ScaleTo::create(0.2f, 1.0f))));

    Create_BookPage();

    m_next = zv::Sprite::create("Next.png");
    m_next->setPosition(S(938, 177) + zv::Vec2{static_cast<float>(I5_Width), 0});
    addChild(m_next, 100);
    m_prev = zv::Sprite::create("Previous.png");
    // As far in from the left edge as Next is from the right: at 65 its pill reached past the
    // visible edge of the squeezed book.
    m_prev->setPosition(S(kPreviousFromLeft, 177) - zv::Vec2{static_cast<float>(I5_Width), 0});
    // Fully transparent at the start. shownAndHit() wants full opacity, so the forwarding listener
    // ignores this button until it has been faded in.
    m_prev->setOpacity(0);
    addChild(m_prev, 100);

    m_developer = addDeveloperPageButton(this, developerPageButtonPlace());
}

// Builds the book bottom-up: card sprites first, then the layer, shadow and closed body, then the
// sheets, and finally the cards on the sheets. Unlock marks come last because they look cards up
// through the faces that addFaceObjects() has trimmed.
void LevelScreen3::Create_BookPage() {
    setObjects();

    m_book = zv::Layer::create();
    m_book->setPosition(0, 60);
    // The tilt about the x axis takes the pages out of the screen plane. That is why taps on cards
    // go through touchInNodeSpace() instead of a plain inverse transform.
    m_book->setRotation3D({kBookTilt, 0, 0, 0});
    addChild(m_book, 3);
    m_shadow = zv::Sprite::create("BookBottomCentreline.png");
    m_shadow->setPosition(S(512, 355));
    m_book->addChild(m_shadow, 0);
    m_closedBody = zv::Sprite::create("BookClose.png");
    m_closedBody->setPosition(S(525, 379));
    m_closedBody->setRotation(-3.0f);
    m_book->addChild(m_closedBody, 0);

    for (int k = 0; k < N; ++k) {
        // Only a provisional picture: ChangePageTexture() at the end of this method gives each
        // sheet its real face.
        zv::Sprite* sheet = zv::Sprite::create(k == 0 ? "Level_cover.png" : "PA_Desert_left1.png");
        sheet->setScale(sheetScale().x, sheetScale().y);
        // Anchoring at the middle of the left edge puts the turning axis on the spine, so a half
        // turn lays the sheet over the left page.
        sheet->setAnchorPoint({0.0f, 0.5f});
        sheet->setPosition(S(512, 380));
        sheet->setName("sheet" + std::to_string(k));
        // Later sheets start higher, so sheet 4, the cover, lies on top and sheet 0 at the bottom.
        m_book->addChild(sheet, 60 + k);
        m_sheets[k] = sheet;
        const FacePictures& faces = kFaces[k];
        m_faces[k].frontTexture = loadTexture(faces.localizedFront ? localized(faces.front) : faces.front);
        m_faces[k].backTexture = loadTexture(faces.localizedBack ? localized(faces.back) : faces.back);
    }
    addCoverLabels(m_sheets[N - 1]);
    // Starts at 1 because sheet 0, the back cover, carries no cards; setObjects() skips it too.
    for (int k = 1; k < N; ++k) {
        addFaceObjects(k, false);
        addFaceObjects(k, true);
    }
    // Must come before the marking, or on a first run the first level would get a padlock and no
    // hint hand.
    unlockFirstLevel();
    markUnlockedEntries();
    ChangePageTexture();
}

// Collects the card pictures that exist, trying numbers 1 to 4 for each face and skipping gaps.
// The second left-page card of sheet 2 is "P3LVLLevel_L_2_2.png", with "Hindi_" in front when that
// language is on. The sprites have no parent until addFaceObjects() places them.
void LevelScreen3::setObjects() {
    for (int k = 1; k < N; ++k) {
        for (const bool back : {false, true}) {
            Face& face = back ? m_faces[k].back : m_faces[k].front;
            face.objects.clear();
            for (int n = 1; n <= kObjectsPerFace; ++n) {
                const std::string name = localized("P3LVLLevel_" + std::string(back ? "L_" : "R_") +
                                                   std::to_string(k) + "_" + std::to_string(n) + ".png");
                if (!fileExists(name)) continue;
                zv::Sprite* object = zv::Sprite::create(name);
                object->setName(name);
                // Drops the four characters of ".png", so "P3LVLLevel_L_2_2.png" looks for
                // "P3LVLLevel_L_2_2_text.png". A card without such a file simply has no caption
                // child.
                const std::string caption = name.substr(0, name.size() - 4) + "_text.png";
                if (fileExists(caption)) {
                    zv::Sprite* text = zv::Sprite::create(caption);
                    text->setPosition(object->getContentSize().width / 2, object->getContentSize().height / 2);
                    object->addChild(text);
                }
                face.objects.push_back(object);
            }
        }
    }
}

// Gives each picture of one face its position and attaches it to the sheet. A face without an
// entry in kObjectSlots, or with more pictures than positions, leaves the surplus out and logs it.
void LevelScreen3::addFaceObjects(int sheet, bool back) {
    Face& face = back ? m_faces[sheet].back : m_faces[sheet].front;
    const std::vector<zv::Vec2>* positions = nullptr;
    for (const ObjectSlots& slots : kObjectSlots)
        if (slots.sheet == sheet && slots.back == back) positions = &slots.positions;
    size_t placed = 0;
    for (zv::Sprite* object : face.objects) {
        if (!positions || placed >= positions->size()) {
            zv::log("BOOK: %s has no place on its page; left out", object->getName().c_str());
            continue;
        }
        object->setPosition((*positions)[placed++]);
        // Every card starts with the locked tint. markUnlockedEntries() turns unlocked level cards
        // white, and tapLevelEntry() later reads that white as a sign that a left-page card is
        // open.
        object->setColor(kLockedTint);
        // The caption dims with its entry.
        object->setCascadeColorEnabled(true);
        if (back) object->setScale(-1.0f, 1.0f);  // a half turn mirrors it back
        // Back cards stay hidden at first, since a sheet begins with its front towards the reader.
        object->setVisible(!back);
        m_sheets[sheet]->addChild(object, kObjectZ);
    }
    // Pictures are refused only once positions have run out, so the placed ones are the first in
    // the list. Cutting here keeps the list to sprites that hang on a sheet: three pictures with
    // two positions leave two.
    face.objects.resize(placed);
}

// The labels are children of the cover sheet, so they turn along with it. Their positions are in
// the cover's own space, not the screen's.
void LevelScreen3::addCoverLabels(zv::Sprite* cover) {
    for (size_t i = 0; i < std::size(kCoverLabels); ++i) {
        const CoverLabel& c = kCoverLabels[i];
        zv::Label* label = zv::Label::createWithSystemFont(isHindi ? c.hindi : c.english, "constanb.ttf", c.size);
        label->setAlignment(c.align, zv::TextVAlignment::Center);
        label->setTextColor({c.color.r, c.color.g, c.color.b, 255});
        label->setPosition(c.at);
        cover->addChild(label);
        m_coverLabels[i] = label;
    }
}

// Runs on every visit, which is harmless as the flag is only ever set to true. The flush writes it
// out at once.
void LevelScreen3::unlockFirstLevel() {
    auto& store = zv::UserDefault::instance();
    store.setBoolForKey(unlockKey(kFirstLevel), true);
    store.flush();
}

// Splits the four level cards into locked ones, with a padlock, and open ones, each with a hint of
// its own. Only one hint is then shown, on the last open card: with the first two levels open, the
// hand points at the second.
void LevelScreen3::markUnlockedEntries() {
    auto& store = zv::UserDefault::instance();
    m_hintedEntry = -1;
    for (int i = 0; i < 4; ++i) {
        zv::Sprite* object = levelEntry(i);
        if (!object) continue;
        if (!store.getBoolForKey(unlockKey(kFirstLevel + i))) {
            object->setOpacity(kLockedOpacity);
            // Runs before the padlock is added, so the padlock is not faded with the other
            // children.
            for (zv::Node* caption : object->getChildren()) caption->setOpacity(kLockedOpacity);
            zv::Sprite* padlock = zv::Sprite::create("Level_Padlock.png");
            padlock->setPosition(kCardPicture);
            padlock->setName("padlock");
            object->addChild(padlock, 10);
            continue;
        }
        object->setColor(zv::Color3B{255, 255, 255});
        m_entryHints[i] = HintAnimation::create();
        object->addChild(m_entryHints[i], 100);
        m_hintedEntry = i;
    }
    // Counts all unlocked ids from 38 to 82, not just the cards here. With exactly four unlocked
    // the hand stays; a fifth hides it.
    int unlocked = 0;
    for (int id = kUnlockCountedFrom; id <= kUnlockCountedTo; ++id) {
        if (!store.getBoolForKey(unlockKey(id))) continue;
        zv::log("BOOK: level %d unlocked", id);
        ++unlocked;
    }
    // No open card was found, perhaps because its picture is missing, so there is no hint to
    // index.
    if (m_hintedEntry < 0) return;
    HintAnimation* hint = m_entryHints[m_hintedEntry];
    hint->HideHint();
    // The hand may not exist yet, hence the check before scaling it.
    if (hint->tapHand()) hint->tapHand()->setScale(kHintHandScale);
    // Big enough to see across the room, its fingertip on the card's picture.
    // Reaching up to it from the lower left, so the hand hides neither picture nor caption.
    hint->ShowTapHintHand(kCardPicture + zv::Vec2{-8, -14}, 75, 0.2f, kHintHandScale);
    // Every level done: nothing left to point at.
    if (unlocked > 4) hint->HideHint();
}

// Prepares the opening turn without moving anything itself: the cover is made the active sheet and
// the level spread the target. Touch goes off first, so a finger can't grab a sheet while the book
// opens.
void LevelScreen3::openBook() {
    TapSound();
    DisableTouch();
    zv::AudioEngine::instance().playEffect("page turn.mp3");
    m_runSheet = m_active = m_grabbed = N - 1;
    m_runTarget = kLevelSpread;
    m_forward = true;
    m_completing = true;
    m_towardsLeft = true;
}

// Shows at most one prompt per visit, the rating request taking precedence. Resetting
// TotalViewPlay means it must reach 2 again before the next request, and isFirstTimeOpenVersion
// keeps the update notice from returning while that flag stays set.
void LevelScreen3::offerPrompts() {
    auto& store = zv::UserDefault::instance();
    if (TotalViewPlay >= 2 && !store.getBoolForKey("UserRatingDone")) {
        TotalViewPlay = 0;
        if (RateUsPopup* popup = createLayer<RateUsPopup>()) addChild(popup, kPopupZ);
    } else if (demoClass::isNewVersionOfAppInstalled() && !isFirstTimeOpenVersion) {
        isFirstTimeOpenVersion = true;
        zv::log("========>>>>");
        if (UpdateAppPopup* popup = createLayer<UpdateAppPopup>()) addChild(popup, kPopupZ);
    }
}

void LevelScreen3::createMoreGamesStrip() {
    zv::ui::ScrollView* strip = zv::ui::ScrollView::create();
    strip->setContentSize({900, 150});
    strip->setPosition(S(81, 36));
    strip->setDirection(zv::ui::ScrollView::Direction::Horizontal);
    strip->setBounceEnabled(true);
    strip->setScrollBarEnabled(false);
    strip->setTouchEnabled(true);
    strip->setGlobalZOrder(kStripGlobalZ);
    addChild(strip, 100);
    const int games = static_cast<int>(std::size(kMoreGameIcons));
    // Five icons ask for 60 + 134 × 5 = 730 units. The layout below uses the size read back from
    // the strip, not this requested figure.
    strip->setInnerContainerSize({60.0f + 134.0f * games, strip->getContentSize().height});
    const zv::Size inner = strip->getInnerContainerSize();
    // Kept clear of the Next button on the narrowest screens: the strip is drawn above it and
    // would take the taps meant for it.
    float x = inner.width - 192;
    // Icons are laid from right to left: each one moves x left by its own width plus a gap of 40,
    // so the first name ends up rightmost.
    for (int k = 0; k < games; ++k) {
        const bool file = fileExists(kMoreGameIcons[k]);
        // An icon with no file of its own is looked up as a sprite-sheet frame instead.
        const auto type = file ? zv::ui::TextureResType::Local : zv::ui::TextureResType::Plist;
        zv::ui::Button* icon = zv::ui::Button::create(kMoreGameIcons[k], kMoreGameIcons[k], kMoreGameIcons[k], type);
        icon->setActionTag(k);
        icon->setScale(1.0f);
        icon->setGlobalZOrder(kStripGlobalZ);
        icon->setPosition(x, strip->getContentSize().height / 2);
        icon->addTouchEventListener(
            [this](zv::RefCounted* sender, zv::ui::TouchEventType type) { MoreGameHolderPressed(sender, type); });
        // A pause drawn between 2 and 4 seconds for each icon keeps them from wiggling in step.
        const float pause = 2.0f + 2.0f * zv::Random::next01();
        icon->runAction(zv::RepeatForever::create(
            zv::Sequence::create(zv::DelayTime::create(pause), zv::RotateTo::create(0.15f, -5.0f),
                                 zv::RotateTo::create(0.15f, 5.0f), zv::RotateTo::create(0.15f, 0.0f))));
        strip->addChild(icon);
        x -= icon->getContentSize().width + 40;
    }
    // The strip's name beside its icons: other games, not levels.
    zv::Sprite* tab = zv::Sprite::create(localized("MoreGames_Tab.png"));
    tab->setPosition(strip->getPosition() + zv::Vec2{30, 50});
    tab->setScale(0.85f);
    tab->setGlobalZOrder(kStripGlobalZ);
    addChild(tab, 100);
    strip->jumpToBottom();
    strip->runAction(zv::Sequence::create(zv::DelayTime::create(1.0f),
                                          zv::CallFunc::create([strip] { strip->scrollToTop(1.0f, true); })));
}

// The strip is drawn above the book, so it is asked for touches before the book's own listener, and
// its view swallows every touch inside it. On the narrower screens that view reaches over part of
// Previous and Next. A listener asked just before the strip takes the touches that begin on a
// shown turn button, when the book listens and no prompt is open, and gives them to the book's
// handlers: a tap turns the page, a drag from there still grabs the sheet.
void LevelScreen3::listenForTurnButtonsOverTheStrip() {
    zv::Node* above = zv::Node::create();
    above->setGlobalZOrder(kStripGlobalZ + 1);
    addChild(above, 100);
    // Asked afresh on every event, not once at the start, so a drag stops reaching the book as
    // soon as its listener is switched off.
    const auto listens = [this] { return dispatcher().isListenerEnabled(m_touchListener); };
    dispatcher().addTouchListener(
        above, {.swallows = true,
                .onBegan =
                    [this, listens](const zv::Touch& t) {
                        const zv::Vec2 at = convertToNodeSpace(t.getLocation());
                        // Refusing the touch lets it travel on to the strip, so icons beside the
                        // turn buttons still work.
                        if (!listens() || promptOpen() || !(shownAndHit(m_next, at) || shownAndHit(m_prev, at)))
                            return false;
                        return onTouchesBegan(t);
                    },
                .onMoved = [this, listens](const zv::Touch& t) { if (listens()) onTouchesMoved(t); },
                .onEnded = [this, listens](const zv::Touch& t) { if (listens()) onTouchesEnded(t); }});
}

// Looks at direct children only, so a prompt counts only if it is added straight to this layer, as
// offerPrompts() does. A new kind of prompt has to be added to this test, or taps on the turn
// buttons would still reach the book behind it.
bool LevelScreen3::promptOpen() const {
    for (const zv::Node* child : getChildren())
        if (dynamic_cast<const RateUsPopup*>(child) || dynamic_cast<const UpdateAppPopup*>(child)) return true;
    return false;
}

// The opacity must be exactly 255, so a button in the middle of a fade doesn't count. The point
// must be in the button's parent space, because that is what the bounding box uses.
bool LevelScreen3::shownAndHit(const zv::Sprite* button, zv::Vec2 at) {
    return button->getOpacity() == 255 && button->getBoundingBox().contains(at);
}

// Creates each skeleton ahead of the level and drops it again in the same call. At scale 0 and
// removed at once, it never appears on screen; one that can't be created is skipped.
void LevelScreen3::preloadFirstLevel() {
    for (const char* name : kFirstLevelSkeletons) {
        const std::string stem = name;
        if (CachedSkeletonAnimation* skeleton = CachedSkeletonAnimation::create(stem + ".json", stem + ".atlas", 1.0f)) {
            skeleton->setScale(0.0f);
            addChild(skeleton);
            skeleton->removeFromParent();
        }
    }
}

// Returns null for an index outside 0 to 3 and for a card whose picture was missing or had no
// place, so callers must check the result.
zv::Sprite* LevelScreen3::levelEntry(int i) const {
    if (i < 0 || i >= 4) return nullptr;
    const BookEntry& e = kLevelEntries[i];
    const Face& face = e.back ? m_faces[e.sheet].back : m_faces[e.sheet].front;
    return e.object < static_cast<int>(face.objects.size()) ? face.objects[e.object] : nullptr;
}

// Picks each sheet's picture from its angle: at -45 degrees the front, at -120 the back. Exactly
// -90, where the sheet is edge-on, still counts as front.
void LevelScreen3::ChangePageTexture() {
    for (int k = 0; k < N; ++k) {
        zv::Texture* face = sheetAngle(k) < -90.0f ? m_faces[k].backTexture.get() : m_faces[k].frontTexture.get();
        m_sheets[k]->setTexture(face);
    }
}

// Returns true only when a level really starts. A card must be visible, under the finger and
// unlocked, and its sheet must belong to the level spread while that spread is open.
bool LevelScreen3::tapLevelEntry(zv::Vec2 world) {
    if (m_spread == 3) return false;
    for (int i = 0; i < 4; ++i) {
        zv::Sprite* object = levelEntry(i);
        if (!object || !object->isVisible()) continue;
        const BookEntry& e = kLevelEntries[i];
        // The bounding box is in the sheet's space, so the point is brought into the parent's
        // space, not the card's own.
        const zv::Vec2 at = book_space::touchInNodeSpace(object->getParent(), world);
        if (!object->getBoundingBox().contains(at)) continue;
        if (e.back && !(object->getColor() == zv::Color3B{255, 255, 255})) continue;
        if (!zv::UserDefault::instance().getBoolForKey(unlockKey(kFirstLevel + i))) continue;
        // The hint goes away on a hit on any open card, even if the spread test below then refuses
        // to start the level.
        if (m_hintedEntry >= 0) m_entryHints[m_hintedEntry]->HideHint();
        // On the level spread the left page is the back of sheet kLevelSpread and the right page
        // the front of the sheet one below it.
        const bool sheetMatches = e.sheet == (e.back ? kLevelSpread : kLevelSpread - 1);
        if (m_spread == kLevelSpread && sheetMatches) {
            playParticle(convertToNodeSpace(world));
            zv::log(e.back ? "Else Left Object %d=%d" : "Else RIght Object %d=%d", e.object, kFirstLevel + i);
            // The last argument is the side: 1 for the left page, 2 for the right.
            Navigation(kLevelSpread, e.object, e.back ? 1 : 2);
            return true;
        }
    }
    // The entries of a sheet lying under another page are still "visible" to this test; only a
    // started level ends the tap, so the link on the page above them can still be reached.
    return false;
}

// Tests the two link pictures, which count only on spread 1. It returns true as soon as the gate
// is asked, so the tap is used up even if the link is never opened.
bool LevelScreen3::tapLink(zv::Vec2 world) {
    if (m_spread != 1) return false;
    for (int link = 0; link < 2; ++link) {
        const LinkObject& l = kLinks[link];
        const Face& face = l.back ? m_faces[l.sheet].back : m_faces[l.sheet].front;
        if (face.objects.empty()) continue;
        zv::Sprite* object = face.objects.front();
        if (!object->isVisible()) continue;
        if (!object->getBoundingBox().contains(book_space::touchInNodeSpace(object->getParent(), world))) continue;
        const zv::Vec2 at = convertToNodeSpace(world);
        // The point and link number are captured by value because the callback may run after this
        // method has returned.
        GrownUpGate::ask([this, at, link] {
            playParticle(at);
            openLink(link);
        });
        return true;
    }
    return false;
}

// Waits half a second so the particle burst can be seen. Both listeners are off meanwhile, so a
// second tap can't queue the same link twice, and they come back once the URL has been handed
// over.
void LevelScreen3::openLink(int link) {
    setListenersEnabled(false);
    runAction(zv::Sequence::create(zv::DelayTime::create(0.5f), zv::CallFunc::create([this, link] {
                                       zv::openUrl(settings::kLinkedGameUrls[link]);
                                       setListenersEnabled(true);
                                   })));
}

// Sets RunningLevel before the scene change: left slots 0 and 1 give 38 and 39, right slots 40 and
// 41. This must agree with the order of kLevelEntries, whose index selects the unlock flag. The
// listeners stay off during the two-second wait, so no other card can be chosen.
void LevelScreen3::Navigation(int spread, int slot, int side) {
    demoClass::OmbrelPromotion_HideMoreButton();
    setListenersEnabled(false);
    if (spread == kLevelSpread) {
        if (side == 1) RunningLevel = slot == 0 ? 38 : 39;
        if (side == 2) RunningLevel = slot == 0 ? 40 : 41;
    }
    stopAllActions();
    scheduleOnce([](float) { goToIntroduction(SceneChange::fade(0.1f)); }, 2.0f, "Navigation");
}

// Expects a point in this layer's space. If the particle file can't be loaded, only the sound is
// played. At z 19 the burst is above the book at 3 and below the buttons at 100, and it removes
// itself when finished.
void LevelScreen3::playParticle(zv::Vec2 point) {
    zv::AudioEngine::instance().playEffect("particle 1.mp3");
    zv::ParticleSystem* particles = zv::ParticleSystem::create("ToolCompleted.plist");
    if (!particles) return;
    particles->setPosition(point);
    particles->setScale(sheetScale().x, sheetScale().y);
    particles->setAutoRemoveOnFinish(true);
    addChild(particles, 19);
}

void LevelScreen3::MoreGameHolderPressed(zv::RefCounted* sender, zv::ui::TouchEventType type) {
    // Acts on release only, so pressing an icon or dragging the strip by it doesn't open the gate.
    if (type != zv::ui::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<zv::ui::Button*>(sender);
    if (!button) return;
    const int tag = button->getActionTag();
    // Icons and URLs are separate lists, so a tag without a matching URL is dropped here instead
    // of reading past the end.
    if (tag < 0 || tag >= static_cast<int>(std::size(settings::kMoreGameUrls))) return;
    GrownUpGate::ask([tag] {
        TapButtonSound();
        zv::openUrl(settings::kMoreGameUrls[tag]);
    });
}

// Switches touch and back key together, for the waits before a link or a level. The
// single-listener methods below change one without the other.
void LevelScreen3::setListenersEnabled(bool enabled) {
    dispatcher().setListenerEnabled(m_touchListener, enabled);
    dispatcher().setListenerEnabled(m_keyListener, enabled);
}

void LevelScreen3::EnableTouch() { dispatcher().setListenerEnabled(m_touchListener, true); }
void LevelScreen3::DisableTouch() { dispatcher().setListenerEnabled(m_touchListener, false); }
void LevelScreen3::EnabledKeyBack() { dispatcher().setListenerEnabled(m_keyListener, true); }
void LevelScreen3::DisableKeyBack() { dispatcher().setListenerEnabled(m_keyListener, false); }
void LevelScreen3::onKeyReleased(int) {}
void LevelScreen3::Tap_Sound() { zv::AudioEngine::instance().playEffect("Other button.mp3"); }

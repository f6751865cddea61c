#pragma once
// The level book: five sheets that turn in 3-D about the spine, one spread with the four level
// entries (locked ones dimmed, the newest one with a tapping hand), two spreads that advertise
// other games, a strip of game icons, and the rating and version prompts.
#include <array>
#include <string>
#include <vector>

#include "core/SceneFactory.hpp"
#include "engine/base/RefCounted.hpp"
#include "engine/events/ListenerId.hpp"
#include "engine/events/Touch.hpp"
#include "engine/render/Texture.hpp"
#include "engine/scene/Layer.hpp"
#include "engine/ui/TouchEventType.hpp"

namespace zv {
class Label;
class Sprite;
}  // namespace zv
class HintAnimation;

class LevelScreen3 : public zv::Layer {
public:
    static constexpr int kSheetCount = 5;
    /// Sheet that holds the front objects of the level spread's right page, and the back ones.
    static constexpr int kLevelSpread = 2;

    static zv::Scene* createScene() { return createSceneWithLayer<LevelScreen3>(); }
    bool init() override;
    [[nodiscard]] const char* typeName() const override { return "LevelScreen3"; }

    /// Builds the book layer, its sheets, their objects, the cover labels and the hint.
    void Create_BookPage();
    /// Fills the front and back object lists of sheets 1 to 4 from the picture files present.
    void setObjects();
    /// Every sheet shows the face that matches its angle (back below −90°, front otherwise).
    void ChangePageTexture();
    /// Starts level entry `slot` (0, 1) of `side` (1 back = left page, 2 front = right page).
    void Navigation(int spread, int slot, int side);
    void playParticle(zv::Vec2 point);
    void MoreGameHolderPressed(zv::RefCounted* sender, zv::ui::TouchEventType type);

    // Page turning
    void update(float dt) override;
    bool onTouchesBegan(const zv::Touch& touch);
    void onTouchesMoved(const zv::Touch& touch);
    void onTouchesEnded(const zv::Touch& touch);
    void Enable_Next();
    void Enable_Prev();
    void reset_NextOn();
    void reset_PrevOn();
    void EnableTouch();
    void DisableTouch();
    void EnabledKeyBack();
    void DisableKeyBack();
    /// The back key has no effect in the book.
    void onKeyReleased(int keyCode);
    void Tap_Sound();

    // Read-outs for tests and the tour.
    [[nodiscard]] int spreadIndex() const { return m_spread; }
    [[nodiscard]] int activeSheet() const { return m_active; }
    [[nodiscard]] float sheetAngle(int sheet) const;
    [[nodiscard]] zv::Sprite* sheet(int index) const { return m_sheets[index]; }
    /// The object of level entry i (level 38 + i), or null when its picture is missing.
    [[nodiscard]] zv::Sprite* levelEntry(int i) const;
    [[nodiscard]] HintAnimation* entryHint(int i) const { return m_entryHints[i]; }
    [[nodiscard]] int hintedEntry() const { return m_hintedEntry; }
    [[nodiscard]] zv::Sprite* nextButton() const { return m_next; }
    [[nodiscard]] zv::Sprite* previousButton() const { return m_prev; }
    [[nodiscard]] zv::Sprite* homeButton() const { return m_home; }

private:
    struct Face {
        std::vector<zv::Sprite*> objects;
    };
    struct Sheet {
        Face front, back;
        zv::Ref<zv::Texture> frontTexture, backTexture;
    };

    void createBackground();
    void createButtons();
    void createMoreGamesStrip();
    void listenForTurnButtonsOverTheStrip();
    [[nodiscard]] bool promptOpen() const;
    [[nodiscard]] static bool shownAndHit(const zv::Sprite* button, zv::Vec2 at);
    void openBook();
    void offerPrompts();
    void preloadFirstLevel();
    void unlockFirstLevel();
    void markUnlockedEntries();
    void addCoverLabels(zv::Sprite* cover);
    void addFaceObjects(int sheet, bool back);
    void layOutPiles();
    void showClosedBook();
    void showActiveSheet();
    bool stepRuns();
    void completeActiveSheet();
    void settleTurn(int sheet, bool toLeft);
    void startNext();
    void startPrevious();
    bool tapLevelEntry(zv::Vec2 at);
    bool tapLink(zv::Vec2 at);
    void openLink(int link);
    void setAngle(int sheet, float degrees);
    void setListenersEnabled(bool enabled);
    [[nodiscard]] bool validSheet(int sheet) const { return sheet >= 0 && sheet < kSheetCount; }

    zv::ListenerId m_touchListener;
    zv::ListenerId m_keyListener;
    zv::Sprite* m_background = nullptr;
    zv::Sprite* m_home = nullptr;
    zv::Sprite* m_next = nullptr;
    zv::Sprite* m_prev = nullptr;
    zv::Sprite* m_developer = nullptr;
    zv::Layer* m_book = nullptr;
    zv::Sprite* m_shadow = nullptr;
    zv::Sprite* m_closedBody = nullptr;
    std::array<zv::Sprite*, kSheetCount> m_sheets{};
    std::array<Sheet, kSheetCount> m_faces{};
    std::array<zv::Label*, 3> m_coverLabels{};
    std::array<HintAnimation*, 4> m_entryHints{};
    int m_hintedEntry = -1;

    // Turning state
    int m_spread = -1;
    int m_previousSpread = -1;
    int m_active = -1;
    int m_grabbed = -1;
    bool m_grab = false;
    bool m_towardsLeft = false;
    bool m_completing = false;
    int m_leftCandidate = kSheetCount;
    int m_rightCandidate = kSheetCount - 1;
    bool m_forward = false;
    bool m_backward = false;
    int m_runSheet = -1;
    int m_runTarget = -1;
    zv::Vec2 m_touchDown;
    zv::Vec2 m_previousTouch;
};

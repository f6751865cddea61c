#pragma once
// The home screen: a festive pavilion with an animated title, a dancing character, the play
// button, the settings fan (music and voice), the language choice (a popup on the very first
// start), the privacy link, the developer-page button and the maker's other games.
#include <array>

#include "core/SceneFactory.hpp"
#include "engine/events/ListenerId.hpp"
#include "engine/events/Touch.hpp"
#include "engine/scene/Layer.hpp"

namespace zv {
class Label;
class ProgressTimer;
class SkeletonAnimation;
class Sprite;
}  // namespace zv
class ParticleSetup;
class MoreAppBTNCommon;
class moreGame;

class MainScreenPostWed : public zv::Layer {
public:
    static zv::Scene* createScene() { return createSceneWithLayer<MainScreenPostWed>(); }
    bool init() override;
    [[nodiscard]] const char* typeName() const override { return "MainScreenPostWed"; }

    void EnableKeyBack();
    void DisableKeyBack();
    void EnableTouch();
    void DisableTouch();
    /// Per frame: brings the idle loop back once the character's track 0 has run out.
    void CharactersAnimation(float dt);
    /// The title voice-over in the current language.
    void TitleVocal();
    /// Builds the title group for the current language, starts its drop-in and its voice-over.
    void SetTitle();
    void OpenChoosScreen();
    void CloseChoosScreen();
    bool onTouchesBegan(const zv::Touch& touch);
    /// Only the back key: closes the language popup, or hands over to the host.
    void onKeyReleased(int keyCode);

    // Read-outs for tests and the tour.
    [[nodiscard]] bool isPopupOpen() const { return m_popupOpen; }
    [[nodiscard]] bool isFanOpen() const { return m_fanOpen; }
    [[nodiscard]] zv::Sprite* titleRoot() const { return m_titleRoot; }
    [[nodiscard]] zv::Sprite* playButton() const { return m_play; }
    [[nodiscard]] zv::Sprite* gear() const { return m_gear; }
    [[nodiscard]] zv::Sprite* musicIcon() const { return m_musicIcon; }
    [[nodiscard]] zv::Sprite* voiceIcon() const { return m_voiceIcon; }
    [[nodiscard]] zv::Sprite* englishButton() const { return m_english; }
    [[nodiscard]] zv::Sprite* hindiButton() const { return m_hindi; }
    [[nodiscard]] zv::Sprite* closeButton() const { return m_close; }
    [[nodiscard]] zv::Sprite* languageButton() const { return m_language; }
    [[nodiscard]] zv::Label* privacyLabel() const { return m_privacy; }
    /// The pill the privacy words sit on: what a finger hits.
    [[nodiscard]] zv::Sprite* privacyPill() const { return m_privacyPill; }
    [[nodiscard]] zv::Sprite* developerButton() const { return m_developer; }
    [[nodiscard]] zv::SkeletonAnimation* character() const { return m_character; }

private:
    void buildDecorations();
    void buildCharacter();
    void buildTitle(bool voiceOver);
    void parkTitle();
    void buildSettingsFan();
    void buildPlayButton();
    void buildLanguagePopup();
    void buildPromotions();
    /// The words of the promotions (the privacy pill, the column's tab) in the current language.
    void showPromotionsLanguage();
    void warmSkeletonCache();

    bool tapLanguageChoice(zv::Vec2 at);
    bool tapGear(zv::Vec2 at);
    bool tapSwitchIcon(zv::Vec2 at, bool music);
    void tapPlay();
    void tapTitle();
    void tapCharacter();
    void goToLevelBook();
    void chooseLanguage(zv::Sprite* button, bool hindi);
    [[nodiscard]] bool iconsTappable(zv::Sprite* icon) const;

    zv::ListenerId m_keyListener;
    zv::ListenerId m_touchListener;
    zv::Sprite* m_background = nullptr;
    zv::SkeletonAnimation* m_character = nullptr;
    zv::Sprite* m_developer = nullptr;
    zv::Label* m_privacy = nullptr;
    zv::Sprite* m_privacyPill = nullptr;
    zv::Sprite* m_moreGamesTab = nullptr;
    ParticleSetup* m_particles = nullptr;
    MoreAppBTNCommon* m_moreApp = nullptr;
    moreGame* m_moreGames = nullptr;

    zv::Sprite* m_titleRoot = nullptr;
    std::array<zv::Sprite*, 3> m_titlePieces{};  // 2, 3, 4
    zv::Sprite* m_titlePiece5 = nullptr;
    std::array<zv::Sprite*, 2> m_titlePiece6{};
    std::array<zv::Sprite*, 2> m_titlePiece7{};
    zv::ProgressTimer* m_titleBar = nullptr;

    std::array<zv::Sprite*, 3> m_blades{};
    zv::Sprite* m_gear = nullptr;
    zv::Sprite* m_musicIcon = nullptr;
    zv::Sprite* m_voiceIcon = nullptr;
    zv::Sprite* m_play = nullptr;
    zv::Sprite* m_language = nullptr;

    zv::Sprite* m_popupBackground = nullptr;
    zv::Sprite* m_languagePanel = nullptr;
    zv::Sprite* m_english = nullptr;
    zv::Sprite* m_hindi = nullptr;
    zv::Sprite* m_close = nullptr;
    bool m_popupOpen = false;
    bool m_fanOpen = false;
};

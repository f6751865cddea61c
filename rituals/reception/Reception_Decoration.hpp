#pragma once
// Level 41, first scene: the child dresses the reception stage. A panel on the left offers five
// categories (backdrop, flower pots, carpet, sofa, stage) on two pages of thumbnails; a thumbnail
// slides in the category's five options, and choosing one swaps that piece of the stage at once
// with a sparkle, a sound and a spoken compliment. Once every category has been chosen Done grows
// in and leads to the prank game, which rebuilds the stage from the five choice globals.
#include <array>

#include "common/ActivityLayer.hpp"
#include "core/SceneFactory.hpp"

namespace zv {
class Layer;
class Sprite;
}  // namespace zv

class Reception_Decoration : public ActivityLayer {
public:
    static constexpr int kCategories = 5;
    static constexpr int kOptions = 5;
    /// Thumbnails on the first page of the main panel; the rest are on the second.
    static constexpr int kFirstPageThumbnails = 4;

    static zv::Scene* createScene() { return createSceneWithLayer<Reception_Decoration>(); }
    bool init() override;
    [[nodiscard]] const char* typeName() const override { return "Reception_Decoration"; }

    /// Both panels with their thumbnails, options and ticks, and the first hint.
    void createPanel();
    /// Slides in the option panel showing the options of `category`.
    void ShowSubPanel(int category);
    /// The tap hand on an option of `category` the child has not chosen (option 2, else 3).
    void showHint(int category);
    /// Stops the category voice still speaking; types 1–4 then say their category's line.
    void Staring_Vocal(int type);
    /// One decoration sparkle with its sound at `at` (scene layer space).
    void playParticle(zv::Vec2 at);
    /// Announces Done once every category has been chosen.
    void CheckViewDone();
    void ShowMainPanel();
    void HideMainPanel();
    void HideSubPanel();

    bool onTouchesBegan(const zv::Touch& touch) override;
    void onTouchesMoved(const zv::Touch& touch) override;
    void onTouchesEnded(const zv::Touch& touch) override;
    void EnabledKeyBack() { EnableKeyBack(); }

    // What the scene shows, for its tests and the photo.
    [[nodiscard]] zv::Sprite* stagePiece(int category) const { return m_pieces[category]; }
    [[nodiscard]] zv::Sprite* hall() const { return background(); }
    [[nodiscard]] zv::Layer* mainPanel() const { return m_mainPanel; }
    [[nodiscard]] zv::Layer* optionPanel() const { return m_optionPanel; }
    [[nodiscard]] zv::Sprite* thumbnail(int category) const { return m_thumbs[category]; }
    [[nodiscard]] zv::Sprite* glow(int category) const { return m_glows[category]; }
    [[nodiscard]] zv::Sprite* option(int category, int k) const { return m_options[category][k]; }
    [[nodiscard]] zv::Sprite* tick(int category, int k) const { return m_ticks[category][k]; }
    [[nodiscard]] zv::Sprite* nextArrow() const { return m_next; }
    [[nodiscard]] zv::Sprite* previousArrow() const { return m_previous; }
    [[nodiscard]] zv::Sprite* closeButton() const { return m_close; }
    [[nodiscard]] zv::Sprite* done() const { return doneButton(); }
    [[nodiscard]] int currentCategory() const { return m_category; }
    [[nodiscard]] int chosenOption() const { return m_chosen; }
    [[nodiscard]] bool categoryDone(int category) const { return m_categoryDone[category]; }
    [[nodiscard]] bool doneAnnounced() const { return m_doneAnnounced; }
    /// Where the panels slide to (scene layer space).
    [[nodiscard]] float panelShownX() const { return m_panelShownX; }
    [[nodiscard]] float panelHiddenX() const { return m_panelHiddenX; }
    /// 0 while the first page of thumbnails is shown, 1 for the second.
    [[nodiscard]] int page() const { return m_page; }

private:
    void placePanels();
    void buildStage();
    void buildMainPanel();
    void buildOptionPanel();
    [[nodiscard]] bool hit(const zv::Node* node, const zv::Touch& touch) const;
    [[nodiscard]] bool panelsSliding() const;
    void turnPage(int page);
    void chooseThumbnail(int category);
    void chooseOption(int category, int k);
    void praise();
    void leaveForPrank();

    std::array<zv::Sprite*, kCategories> m_pieces{};
    std::array<zv::Sprite*, kCategories> m_thumbs{};
    std::array<zv::Sprite*, kCategories> m_glows{};
    std::array<std::array<zv::Sprite*, kOptions>, kCategories> m_options{};
    std::array<std::array<zv::Sprite*, kOptions>, kCategories> m_ticks{};
    std::array<int, kCategories> m_optionCount{};
    std::array<bool, kCategories> m_categoryDone{};
    zv::Layer* m_mainPanel = nullptr;
    zv::Layer* m_optionPanel = nullptr;
    zv::Sprite* m_next = nullptr;
    zv::Sprite* m_previous = nullptr;
    zv::Sprite* m_close = nullptr;
    float m_panelShownX = 0.0f;
    float m_panelHiddenX = 0.0f;
    int m_category = 0;
    int m_chosen = 0;
    int m_page = 0;
    bool m_doneAnnounced = false;
    unsigned m_voiceId = 0;       // the category line now speaking
    unsigned m_complimentId = 0;  // the last compliment
    zv::Vec2 m_lastTouch;
};

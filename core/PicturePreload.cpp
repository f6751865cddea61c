#include "core/PicturePreload.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <utility>

#include "engine/files/FileUtils.hpp"
#include "engine/render/Image.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/TextureCache.hpp"

namespace {
// What each scene that is waited for asks for, recorded from its build. A list, not a second
// build of the scene: building it would decode everything in one frame, and a record of the last
// run would be empty on a first play, when it matters most. PicturePreload.test.cpp builds every
// scene here and fails with the scene's real list when one changes.
constexpr const char* kFarewell[] = {
    "Bhai_1.png",
    "Common_ArrowIndication.png",
    "Common_Indication_Round.png",
    "Dada_SIDE1.png",
    "Done.png",
    "HandCommon.png",
    "Indication Hand.png",
    "Level.png",
    "LevelSkipWithVideoButton.png",
    "Next.png",
    "Previous.png",
    "Viday_BG.png",
    "Viday_Badepapa.png",
    "Viday_Bhai.png",
    "Viday_Bride.png",
    "Viday_Fua&Bride.png",
    "Viday_KakaBride.png",
    "Viday_MummyWithBride.png",
    "Viday_mamaBride.png",
    "Viday_papaWithBride.png",
};
constexpr const char* kHouseEntry[] = {
    "Common_ArrowIndication.png",
    "Common_Indication_Round.png",
    "Done.png",
    "Grah Prawesh.png",
    "GrahPraweshBG.png",
    "GrahPraweshBG2.png",
    "GrahPraweshChokha.png",
    "GrahPraweshKalash.png",
    "GrahPraweshLegL1.png",
    "GrahPraweshLegR.png",
    "HandCommon.png",
    "Level.png",
    "LevelSkipWithVideoButton.png",
    "MSPostWedFlower.png",
    "MSPostWedSeries1.png",
    "MSPostWedSeries2.png",
    "MSPostWedSeries3.png",
    "MSPostWedSeries4.png",
    "MSPostWedSeries5.png",
    "MSPostWedSeries6.png",
    "MSPostWedToran.png",
};
constexpr const char* kRingBowl[] = {
    "Common_ArrowIndication.png",
    "Common_Indication_Round.png",
    "Common_Panel.png",
    "HandCommon.png",
    "Level.png",
    "LevelSkipWithVideoButton.png",
    "MOM copy.png",
    "RF_CARPET.png",
    "RF_FLOWER_USE.png",
    "RF_MILK_USE.png",
    "RF_POT.png",
    "RF_POT_FRONT.png",
    "RF_bg.png",
    "RF_light_0.png",
    "RF_light_1.png",
    "RF_light_2.png",
    "RF_light_3.png",
    "RF_light_4.png",
    "RF_light_5.png",
    "RF_panel_FLOWER.png",
    "RF_panel_MILK.png",
    "RF_panel_POT.png",
    "RING FINDING.png",
};
constexpr const char* kDecoration[] = {
    "Common_ArrowIndication.png",
    "Common_Button_Glow.png",
    "Common_Close.png",
    "Common_Indication_Round.png",
    "Common_Next.png",
    "Common_Panel.png",
    "Common_Previous.png",
    "Common_Previous_Disable.png",
    "Done.png",
    "HandCommon.png",
    "Level.png",
    "LevelSkipWithVideoButton.png",
    "PanelRIght.png",
    "RDBackground1.png",
    "RDCurtain1.png",
    "RDFlowerpot1.png",
    "RDPanelThumb1.png",
    "RDPanelThumb2.png",
    "RDPanelThumb3.png",
    "RDPanelThumb4.png",
    "RDPanelThumb5.png",
    "RDSofa1.png",
    "RDStage1.png",
    "RDSubPanel_1_1.png",
    "RDSubPanel_1_2.png",
    "RDSubPanel_1_3.png",
    "RDSubPanel_1_4.png",
    "RDSubPanel_1_5.png",
    "RDSubPanel_2_1.png",
    "RDSubPanel_2_2.png",
    "RDSubPanel_2_3.png",
    "RDSubPanel_2_4.png",
    "RDSubPanel_2_5.png",
    "RDSubPanel_3_1.png",
    "RDSubPanel_3_2.png",
    "RDSubPanel_3_3.png",
    "RDSubPanel_3_4.png",
    "RDSubPanel_3_5.png",
    "RDSubPanel_4_1.png",
    "RDSubPanel_4_2.png",
    "RDSubPanel_4_3.png",
    "RDSubPanel_4_4.png",
    "RDSubPanel_4_5.png",
    "RDSubPanel_5_1.png",
    "RDSubPanel_5_2.png",
    "RDSubPanel_5_3.png",
    "RDSubPanel_5_4.png",
    "RDSubPanel_5_5.png",
    "Reception_Background.png",
};
constexpr const char* kBook[] = {
    "BookBottomCentreline.png",
    "BookClose.png",
    "Common_ArrowIndication.png",
    "Common_Indication_Round.png",
    "HandCommon.png",
    "Home.png",
    "LevelBG.png",
    "Level_BackCover.png",
    "Level_BackCoverFlip.png",
    "Level_BackCoverLast.png",
    "Level_FristPage.png",
    "Level_Padlock.png",
    "Level_cover.png",
    "Level_extraPage.png",
    "MoreAppBtn.png",
    "MoreGamesIconButton1.png",
    "MoreGamesIconButton2.png",
    "MoreGamesIconButton4.png",
    "MoreGamesIconButton5.png",
    "MoreGamesIconButton7.png",
    "MoreGames_Tab.png",
    "Next.png",
    "OtherGame1.png",
    "OtherGame2.png",
    "P3LVLLevel_L_2_1.png",
    "P3LVLLevel_L_2_1_text.png",
    "P3LVLLevel_L_2_2.png",
    "P3LVLLevel_L_2_2_text.png",
    "P3LVLLevel_L_3_1.png",
    "P3LVLLevel_L_3_1_text.png",
    "P3LVLLevel_R_1_1.png",
    "P3LVLLevel_R_1_1_text.png",
    "P3LVLLevel_R_1_2.png",
    "P3LVLLevel_R_1_2_text.png",
    "P3LVLLevel_R_2_1.png",
    "P3LVLLevel_R_2_1_text.png",
    "PA_Desert_left1.png",
    "Previous.png",
    "Viday_KakaBride.png",
    "Viday_kaka.png",
    "Viday_mama.png",
    "Viday_papa.png",
};
constexpr const char* kBookHindi[] = {
    "BookBottomCentreline.png",
    "BookClose.png",
    "Common_ArrowIndication.png",
    "Common_Indication_Round.png",
    "HandCommon.png",
    "Hindi_MoreGames_Tab.png",
    "Hindi_OtherGame1.png",
    "Hindi_OtherGame2.png",
    "Hindi_P3LVLLevel_L_2_1.png",
    "Hindi_P3LVLLevel_L_2_1_text.png",
    "Hindi_P3LVLLevel_L_2_2.png",
    "Hindi_P3LVLLevel_L_2_2_text.png",
    "Hindi_P3LVLLevel_L_3_1.png",
    "Hindi_P3LVLLevel_L_3_1_text.png",
    "Hindi_P3LVLLevel_R_1_1.png",
    "Hindi_P3LVLLevel_R_1_1_text.png",
    "Hindi_P3LVLLevel_R_1_2.png",
    "Hindi_P3LVLLevel_R_1_2_text.png",
    "Hindi_P3LVLLevel_R_2_1.png",
    "Hindi_P3LVLLevel_R_2_1_text.png",
    "Home.png",
    "LevelBG.png",
    "Level_BackCover.png",
    "Level_BackCoverFlip.png",
    "Level_BackCoverLast.png",
    "Level_FristPage.png",
    "Level_Padlock.png",
    "Level_cover.png",
    "Level_extraPage.png",
    "MoreAppBtn.png",
    "MoreGamesIconButton1.png",
    "MoreGamesIconButton2.png",
    "MoreGamesIconButton4.png",
    "MoreGamesIconButton5.png",
    "MoreGamesIconButton7.png",
    "Next.png",
    "PA_Desert_left1.png",
    "Previous.png",
    "Viday_KakaBride.png",
    "Viday_kaka.png",
    "Viday_mama.png",
    "Viday_papa.png",
};

struct ScenePictures {
    const char* className;
    std::span<const char* const> pictures;
    std::span<const char* const> inHindi;  // when the scene shows other pictures in Hindi
};
constexpr ScenePictures kScenes[] = {
    {"VidayView", kFarewell, {}},
    {"GruhPravesh", kHouseEntry, {}},
    {"RingFinding1", kRingBowl, {}},
    {"Reception_Decoration", kDecoration, {}},
    {"LevelScreen3", kBook, kBookHindi},
};

// Decoded bytes between looks at the clock: about a tenth of a millisecond of inflating,
// unfiltering and premultiplying.
constexpr size_t kBandBytes = 32 * 1024;
// Above this many decoded bytes, allocating a picture or making its texture takes a while.
constexpr size_t kLargePicture = 512 * 1024;
}  // namespace

std::span<const char* const> picturesOfScene(std::string_view className, bool hindi) {
    for (const ScenePictures& scene : kScenes)
        if (className == scene.className) return hindi && !scene.inHindi.empty() ? scene.inHindi : scene.pictures;
    return {};
}

PicturePreload* PicturePreload::create(std::vector<std::string> pictures, float delay, float budgetMs) {
    auto* node = new PicturePreload();
    node->m_pictures = std::move(pictures);
    node->m_delay = delay;
    node->m_budgetMs = budgetMs;
    node->init();
    node->autorelease();
    return node;
}

PicturePreload::~PicturePreload() = default;

void PicturePreload::onEnter() {
    zv::Node::onEnter();
    if (!done()) schedule([this](float) { step(); }, 0.0f, zv::kRepeatForever, m_delay, "preload-pictures");
}

void PicturePreload::onExit() {
    // The next scene took what it asked for when it was built; the rest is let go here.
    zv::TextureCache& cache = zv::TextureCache::instance();
    for (const std::string& name : m_decoded) cache.removeDecodedAhead(name);
    m_current.reset();
    m_currentBegun = m_currentDone = false;
    m_next = m_pictures.size();
    unschedule("preload-pictures");
    zv::Node::onExit();
}

void PicturePreload::startNext() {
    zv::TextureCache& cache = zv::TextureCache::instance();
    while (m_next < m_pictures.size()) {
        const std::string& name = m_pictures[m_next++];
        if (cache.getTextureForKey(name) || cache.isDecodedAhead(name)) continue;
        auto bytes = zv::FileUtils::instance().getData(name);
        if (!bytes) continue;  // the scene itself reports a missing picture when it asks
        if (cache.hasDecoded(name, *bytes)) continue;  // still shown since a purge: taken back
        // The decoded size, from the header (the file's own size says little: a flat picture
        // packs small and still inflates to megabytes).
        const std::vector<uint8_t>& file = *bytes;
        auto be32 = [&](size_t at) {
            return (uint32_t{file[at]} << 24) | (uint32_t{file[at + 1]} << 16) | (uint32_t{file[at + 2]} << 8) | file[at + 3];
        };
        const size_t width = file.size() >= 24 ? be32(16) : 0;
        m_currentBytes = file.size() >= 24 ? width * be32(20) * 4 : 0;
        m_rowsABand = width == 0 ? 1 : static_cast<int>(std::clamp<size_t>(kBandBytes / (width * 4), 1, 64));
        m_current = std::make_unique<zv::PngDecoding>(std::move(*bytes), name);
        m_currentName = name;
        return;
    }
}

void PicturePreload::finishCurrent() {
    if (auto image = m_current->take()) {
        zv::TextureCache::instance().addDecodedAhead(
            m_currentName,
            zv::Texture::createWithPixels(image->width, image->height, std::move(image->pixels), m_currentName),
            m_current->file());
        m_decoded.push_back(m_currentName);
    }
    m_current.reset();
    m_currentBegun = m_currentDone = false;
}

void PicturePreload::step() {
    using Clock = std::chrono::steady_clock;
    // In whole nanoseconds: a float time point since boot is only good to a few milliseconds.
    const auto end = Clock::now() + std::chrono::nanoseconds(static_cast<int64_t>(m_budgetMs * 1e6f));
    for (bool first = true;; first = false) {
        if (!first && Clock::now() >= end) break;
        if (!m_current) startNext();
        if (!m_current) break;
        // A large picture's first band (its buffer allocated and cleared) and its texture (its
        // pixels scanned once for the renderer) each take up to a millisecond: they wait for the
        // start of a frame's share rather than run past its end.
        const bool large = m_currentBytes > kLargePicture;
        if (!m_currentDone) {
            if (large && !m_currentBegun && !first) break;
            m_currentBegun = true;
            m_currentDone = m_current->decodeRows(m_rowsABand);
            continue;
        }
        if (large && !first) break;
        finishCurrent();
    }
    if (done()) unschedule("preload-pictures");
}

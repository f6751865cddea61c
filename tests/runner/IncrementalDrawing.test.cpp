// The game drawn as a device draws it: every frame over the previous one, only what changed since.
// Tours of tests/e2e played frame by frame; every few frames the picture must equal a whole redraw.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "app/GameApp.hpp"
#include "app/SceneRegistry.hpp"
#include "bridge/NativeCallbacks.hpp"
#include "core/Globals.hpp"
#include "core/Navigation.hpp"
#include "engine/platform/View.hpp"
#include "engine/render/Renderer.hpp"
#include "runner/Script.hpp"
#include "tests/support/GameFixture.hpp"

namespace {

constexpr double kFrame = 1.0 / 60.0;
const zv::Color4B kBlack{0, 0, 0, 255};

struct Played {
    int frames = 0, compared = 0, partial = 0;
    std::string mismatch;  // where the first difference showed, if any
};

class IncrementalDrawingTest : public GameFixture {
protected:
    // Plays `file` for `seconds` of game time at `width` × `height`, drawing every frame
    // incrementally and comparing every `every`-th with a whole redraw.
    Played play(const std::string& file, double seconds, int width, int height, int every) {
        Played out;
        std::ifstream in(std::string(ZV_E2E_DIR) + "/" + file);
        std::stringstream text;
        text << in.rdbuf();
        const std::string all = text.str();
        const ScriptParseResult parsed = parseScript(all);
        EXPECT_TRUE(in && !parsed.error) << file;
        // The "#!" line's options as the runner takes them: the level, the first scene, the seed,
        // the screen's shape (the squeeze the host reports; the frame is drawn at our size).
        std::istringstream options(all.rfind("#!", 0) == 0 ? all.substr(2, all.find('\n') - 2) : std::string());
        int level = 0;
        std::string scene = "IntroductionScreen";
        double aspect = static_cast<double>(width) / height;
        zv::Random::seed(0x2026'1223ull);
        for (std::string word; options >> word;) {
            std::string value;
            if (word == "--level" && options >> value) level = std::atoi(value.c_str());
            else if (word == "--scene" && options >> value) scene = value;
            else if (word == "--seed" && options >> value) zv::Random::seed(std::strtoull(value.c_str(), nullptr, 10));
            else if (word == "--screen" && options >> value) {
                int w = 0, h = 0;
                if (std::sscanf(value.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0) aspect = static_cast<double>(w) / h;
            }
        }
        zv::View::install(std::make_unique<zv::View>("Zorvelle", zv::Size{static_cast<float>(width), static_cast<float>(height)}));
        hostcb::ScreenResolution(std::to_string((4.0 / 3.0) / aspect), "1.0");
        GameApp app;
        if (level != 0) RunningLevel = level;
        setFirstSceneOverride([scene] { return createSceneNamed(scene); });
        app.applicationDidFinishLaunching();
        setFirstSceneOverride(nullptr);

        zv::Director* director = zv::Director::getInstance();
        const zv::Size design = director->getWinSize();
        const zv::Mat4 projection = zv::Renderer::defaultProjection(design.width, design.height, width, height);
        zv::Renderer incremental, whole;
        incremental.setViewProjection(projection);
        whole.setViewProjection(projection);
        zv::Framebuffer screen(width, height), reference(width, height);
        director->setDrawHook([&] {
            director->drawScene(incremental);
            incremental.render(screen, zv::Redraw::changed, kBlack);
            out.partial += incremental.lastFrameStats().pixelsRedrawn < static_cast<uint64_t>(width) * height ? 1 : 0;
            if (out.frames++ % every != 0 || !out.mismatch.empty()) return;
            ++out.compared;
            whole.beginFrame();
            for (const zv::DrawCommand& c : incremental.commands()) whole.submit(c);
            reference.clear(kBlack);
            whole.render(reference);
            if (screen.pixels == reference.pixels) return;
            size_t differing = 0;
            for (size_t i = 0; i < screen.pixels.size(); i += 4)
                differing += std::memcmp(&screen.pixels[i], &reference.pixels[i], 4) != 0 ? 1 : 0;
            out.mismatch = "frame " + std::to_string(out.frames - 1) + " at " + std::to_string(director->getGameTime()) +
                           " s: " + std::to_string(differing) + " pixels differ";
        });
        std::vector<ScriptInput> steps;
        for (const ScriptInput& input : expandToInputs(parsed.events, kFrame))
            if (input.isTouch()) steps.push_back(input);
        size_t next = 0;
        const auto frames = static_cast<uint64_t>(seconds / kFrame);
        for (uint64_t frame = 0; frame < frames; ++frame) {
            const double now = static_cast<double>(frame) * kFrame;
            for (; next < steps.size() && steps[next].time <= now + 1e-9; ++next) {
                const ScriptInput& st = steps[next];
                if (st.phase == ScriptInput::Down) harness().touchDown(st.at);
                else if (st.phase == ScriptInput::Move) harness().touchMove(st.at);
                else harness().touchUp(st.at);
            }
            harness().step();
        }
        director->setDrawHook(nullptr);
        return out;
    }

    void expectWholeRedraws(const char* script, double seconds, int width, int height) {
        if (!packageBuilt()) GTEST_SKIP() << "the asset package is not built";
        const Played played = play(script, seconds, width, height, 9);
        EXPECT_EQ(played.mismatch, "");
        EXPECT_GT(played.compared, 30);
        // Mostly still scenes: most frames draw only a part.
        EXPECT_GT(played.partial, played.frames / 2);
        std::printf("%s: %d frames, %d drawn in part, %d compared\n", script, played.frames, played.partial, played.compared);
    }
};

}  // namespace

// Up to the second relative's arrival.
TEST_F(IncrementalDrawingTest, TheFarewellDrawnIncrementallyEqualsWholeRedraws) {
    expectWholeRedraws("10-farewell.script", 28.0, 400, 300);
}

// Up to grandfather at the stage, the first wave.
TEST_F(IncrementalDrawingTest, ThePrankWaveDrawnIncrementallyEqualsWholeRedraws) {
    expectWholeRedraws("14-prank-won.script", 17.0, 480, 270);
}

// Through the zoom into the close-up, the kick and the rice: the leg skeleton moves under the
// close-up's opaque background, which hides it.
TEST_F(IncrementalDrawingTest, TheHouseEntryCloseUpDrawnIncrementallyEqualsWholeRedraws) {
    expectWholeRedraws("11-house-entry.script", 16.5, 400, 300);
}

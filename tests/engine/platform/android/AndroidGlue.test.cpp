#include "engine/platform/android/AndroidGlue.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/events/EventDispatcher.hpp"
#include "engine/files/FileUtils.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/View.hpp"
#include "engine/render/Texture.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/testing/Harness.hpp"

namespace zv {
namespace {

constexpr int64_t kFrameNanos = 16'666'667;

std::string point(const char* what, const Touch& t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s #%d %g,%g", what, t.id, static_cast<double>(t.location.x),
                  static_cast<double>(t.location.y));
    return buf;
}

// An application whose scene hears every touch and key, and which notes the thread of each call.
class RecordingApp final : public Application {
public:
    RecordingApp(std::vector<std::string>& log, std::vector<std::thread::id>& threads) : m_log(log), m_threads(threads) {}

    void initGLContextAttrs() override {
        GLContextAttrs attrs;
        attrs.depthBits = 16;
        setGLContextAttrs(attrs);
        m_log.push_back("attrs");
    }
    bool applicationDidFinishLaunching() override {
        note("launch");
        Director* director = Director::getInstance();
        director->setAnimationInterval(1.0 / 60.0);
        Scene* scene = Scene::create();
        Node* node = Node::create();
        scene->addChild(node);
        EventDispatcher& events = director->getEventDispatcher();
        events.addTouchListener(node, {.onBegan = [this](const Touch& t) { note(point("began", t)); return true; },
                                       .onMoved = [this](const Touch& t) { note(point("moved", t)); },
                                       .onEnded = [this](const Touch& t) { note(point("ended", t)); },
                                       .onCancelled = [this](const Touch& t) { note(point("cancelled", t)); }});
        events.addKeyListener(node, {.onKeyPressed = [this](int k) { note("key down " + std::to_string(k)); },
                                     .onKeyReleased = [this](int k) { note("key up " + std::to_string(k)); }});
        director->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override {
        note("background");
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        note("foreground");
        Director::getInstance()->startAnimation();
    }

private:
    void note(std::string what) {
        m_log.push_back(std::move(what));
        m_threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::string>& m_log;
    std::vector<std::thread::id>& m_threads;
};

struct AndroidGlueTest : ::testing::Test {
    Harness h;
    std::vector<std::string> log;
    std::vector<std::thread::id> threads;
    int presented = 0;
    int64_t now = 1'000'000'000;
    std::unique_ptr<AndroidGlue> glue = std::make_unique<AndroidGlue>();

    void SetUp() override {
        glue->setScreenShapeListener([this](int w, int hgt) { log.push_back("shape " + std::to_string(w) + "x" + std::to_string(hgt)); });
        glue->setSurfaceRenderer(std::make_unique<SoftwareSurfaceRenderer>([this](const Framebuffer&) { ++presented; },
                                                                           [this] { log.push_back("new context"); }));
        glue->adopt(std::make_unique<RecordingApp>(log, threads));
    }
    void TearDown() override {
        glue.reset();
        View::install(nullptr);
    }
    void frame(int64_t period = kFrameNanos) {
        now += period;
        glue->drawFrame(now);
    }
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }
};

using Lines = std::vector<std::string>;

TEST_F(AndroidGlueTest, LaunchesOnceOnTheFirstSurfaceAfterReportingItsShape) {
    EXPECT_EQ(Application::getGLContextAttrs().depthBits, 16);  // asked for at load, before any surface
    const std::string dir = ::testing::TempDir() + "android-glue-paths";
    glue->setPaths(dir + "/assets", dir + "/data");
    EXPECT_EQ(take(), (Lines{"attrs"}));

    glue->surfaceCreated(1600, 720);
    EXPECT_EQ(take(), (Lines{"shape 1600x720", "launch"}));
    EXPECT_EQ(FileUtils::instance().assetRoot(), dir + "/assets");  // the paths came before the launch
    EXPECT_EQ(h.director().getFrameSize().width, 1600.0f);
    EXPECT_EQ(h.director().getFrameSize().height, 720.0f);

    // A new GL context for the running game, a rotation, the same size again, a size of nothing.
    glue->surfaceCreated(1600, 720);
    glue->surfaceChanged(720, 1600);
    glue->surfaceChanged(720, 1600);
    glue->surfaceChanged(0, 0);
    EXPECT_EQ(take(), (Lines{"new context", "shape 720x1600"}));
    EXPECT_EQ(h.director().getFrameSize().width, 720.0f);
}

TEST_F(AndroidGlueTest, OnlyTheFirstFingerDrivesTheListenersInDesignUnits) {
    glue->surfaceCreated(1600, 720);  // wider than the design: each axis stretched on its own
    take();
    glue->touchesBegan({3, 800, 360});
    glue->touchesBegan({5, 10, 10});  // a second finger, ignored from begin to end
    glue->touchesMoved({{5, 20, 20}, {3, 1600, 0}});
    EXPECT_TRUE(log.empty());  // input waits for the frame
    frame();
    glue->touchesEnded({3, 0, 720});
    glue->touchesMoved({{5, 30, 30}});  // the first finger is up; the second stays ignored
    glue->touchesEnded({5, 30, 30});
    glue->touchesBegan({5, 400, 180});  // a finger down afresh drives them again
    glue->touchesCancelled({{5, 400, 180}});
    frame();
    EXPECT_EQ(take(), (Lines{"began #3 512,384", "moved #3 1024,768", "ended #3 0,0", "began #5 256,576",
                             "cancelled #5 256,576"}));
}

TEST_F(AndroidGlueTest, InputAndLifecycleFromAnotherThreadWaitForTheEnginesThread) {
    glue->surfaceCreated(1024, 768);
    take();
    threads.clear();
    Texture* picture = Texture::createWithPixels(1, 1, {255, 255, 255, 255});
    TextureCache::instance().addTexture("probe.png", picture);
    std::thread ui([this] {
        glue->touchesBegan({0, 100, 100});
        glue->keyDown(kAndroidKeyBack);
        glue->lowMemory();
        glue->pause();
    });
    ui.join();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(glue->waiting(), 4u);
    EXPECT_EQ(TextureCache::instance().size(), 1u);

    frame();
    // In the order they came; the finger is let go before the game leaves the screen.
    EXPECT_EQ(take(), (Lines{"began #0 100,668", "key down 6", "cancelled #0 100,668", "background"}));
    EXPECT_EQ(TextureCache::instance().size(), 0u);
    for (std::thread::id id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(AndroidGlueTest, PauseAndResumeReachTheGameOncePerChangeAndOnlyAfterItsLaunch) {
    glue->resume();  // Android resumes the activity before its surface exists
    glue->pause();
    glue->surfaceCreated(1024, 768);
    EXPECT_EQ(take(), (Lines{"attrs", "shape 1024x768", "launch", "background"}));

    glue->resume();
    glue->resume();
    frame();
    glue->touchesBegan({0, 10, 10});
    frame();
    glue->pause();  // on the engine's thread: at once
    glue->pause();
    glue->touchesEnded({0, 10, 10});  // the system's late end of the finger already let go
    glue->touchesBegan({1, 10, 10});  // nothing touches a game off the screen
    frame();
    EXPECT_EQ(take(), (Lines{"foreground", "began #0 10,758", "cancelled #0 10,758", "background"}));

    // Ten seconds away are not played back: the first frame back steps once.
    const double before = h.director().getGameTime();
    glue->resume();
    frame(10'000'000'000);
    EXPECT_NEAR(h.director().getGameTime() - before, 1.0 / 60.0, 1e-9);
    EXPECT_EQ(take(), (Lines{"foreground"}));
}

TEST_F(AndroidGlueTest, TheBackKeyIsTheGamesAndEveryOtherKeyTheSystems) {
    glue->surfaceCreated(1024, 768);
    take();
    EXPECT_TRUE(glue->keyDown(kAndroidKeyBack));
    EXPECT_TRUE(glue->keyDown(kAndroidKeyBack));  // held: the key repeats
    EXPECT_TRUE(glue->keyUp(kAndroidKeyBack));
    EXPECT_FALSE(glue->keyDown(24));  // volume up
    EXPECT_FALSE(glue->keyUp(24));
    frame();
    EXPECT_EQ(take(), (Lines{"key down 6", "key up 6"}));
}

// Each display frame shows one picture, and the game steps by the display's clock in whole
// intervals of 1/60 s, whatever the refresh rate.
TEST_F(AndroidGlueTest, FramesStepTheGameByTheDisplaysClock) {
    struct Case {
        const char* display;
        int64_t period;
        int frames;
        int steps;
    };
    const Case cases[] = {
        {"60 Hz", kFrameNanos, 6, 6},
        {"120 Hz", kFrameNanos / 2, 6, 3},
        {"30 Hz", 2 * kFrameNanos, 4, 7},  // the first frame after the launch owes one
        {"a 1 s stall", 1'000'000'000, 3, 3},
        {"a repeated time", 0, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        h.director().reset();
        glue = std::make_unique<AndroidGlue>();
        SetUp();
        glue->surfaceCreated(1024, 768);
        presented = 0;
        const double before = h.director().getGameTime();
        for (int i = 0; i < c.frames; ++i) frame(c.period);
        EXPECT_EQ(std::lround((h.director().getGameTime() - before) * 60.0), c.steps);
        EXPECT_EQ(presented, c.frames);
    }
}

TEST(GlueQueueTest, MovesBeyondTheBoundAreDroppedButEveryEndIsKept) {
    GlueQueue queue;
    GlueCommand move;
    move.phase = TouchPhase::Moved;
    for (size_t i = 0; i < GlueQueue::kMaxWaiting + 10; ++i) queue.push(move);
    GlueCommand end;
    end.phase = TouchPhase::Ended;
    EXPECT_TRUE(queue.push(end));
    EXPECT_EQ(queue.size(), GlueQueue::kMaxWaiting + 1);
    std::optional<GlueCommand> last;
    while (std::optional<GlueCommand> c = queue.pop()) last = c;
    ASSERT_TRUE(last);
    EXPECT_EQ(last->phase, TouchPhase::Ended);
}

}  // namespace
}  // namespace zv

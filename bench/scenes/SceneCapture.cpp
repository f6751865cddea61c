/*
 * Boots the game headless, drives it to a chosen moment and records the draw list there with the
 * CPU cost of producing it. A session first resets the process-wide singletons, then launches the
 * game or swaps scenes, and capture finally steps and times a run of frames. Failures don't stop
 * the run: the first message is kept and travels out in the captured frame's error. Since globals,
 * director and application object are shared by the process, sessions must follow one another, not
 * overlap.
 */
#include "bench/scenes/SceneCapture.hpp"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/GameApp.hpp"
#include "app/SceneRegistry.hpp"
#include "bridge/HostChannel.hpp"
#include "bridge/NativeCallbacks.hpp"
#include "core/Globals.hpp"
#include "core/Navigation.hpp"
#include "core/SkeletonDataCache.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/base/Random.hpp"
#include "engine/base/Trace.hpp"
#include "engine/files/FileUtils.hpp"
#include "engine/platform/View.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/storage/UserDefault.hpp"

namespace zv::bench {

namespace {
double threadMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// Takes a copy because it sorts. An even count gives the upper middle: 30 samples yield index 15,
// the 16th smallest.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The one application object of a session; launching it again would register twice.
GameApp& app() {
    static GameApp instance;
    return instance;
}
}  // namespace

Session::Session(int width, int height) : m_width(width), m_height(height) {
    static int sessions = 0;
    // Process id plus session counter keeps concurrent runs, and successive sessions of one run,
    // out of each other's saved data.
    m_dataDir = (std::filesystem::temp_directory_path() /
                 ("zv-scenes-bench-" + std::to_string(::getpid()) + "-" + std::to_string(++sessions)))
                    .string();
    std::filesystem::create_directories(m_dataDir);
    resetGlobals();
    TextureCache::instance().removeAllTextures();
    resetSkeletonDataCache();
    auto& files = FileUtils::instance();
    files.setAssetRoot(ZV_PACKAGE_DIR);
    files.setWritablePath(m_dataDir);
    auto& store = UserDefault::instance();
    store.setDirectory(m_dataDir);
    store.reset();
    AudioEngine::instance().reset();
    // A fixed seed starts every session from the same random state, whatever ran before it.
    Random::seed(20240601);
    Trace::instance().setKeepInMemory(false);
    m_harness = std::make_unique<Harness>();
    m_harness->director().setInputHook(
        [] { AudioEngine::instance().update(static_cast<float>(Director::getInstance()->getAnimationInterval())); });
    View::install(std::make_unique<View>("Zorvelle", Size{static_cast<float>(width), static_cast<float>(height)}));
    // What a device's host reports while the game starts: the screen's aspect against 4:3.
    char squeeze[32];
    // At 1024x768 this gives 1; at 1280x720 it is 1.3333 / 1.7778 = 0.75. The cast avoids an
    // integer division.
    std::snprintf(squeeze, sizeof squeeze, "%g", (4.0 / 3.0) / (static_cast<double>(width) / height));
    hostcb::ScreenResolution(squeeze, "1.0");
}

Session::~Session() {
    // The harness goes first, while the host channel and the data directory still exist.
    m_harness.reset();
    setHostChannel(nullptr);
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_dataDir, ignored);
}

void Session::open(const std::string& className) {
    if (m_launched) {
        replace(className);
        return;
    }
    m_launched = true;
    const std::string name = className;
    setFirstSceneOverride([name] { return createSceneNamed(name); });
    app().applicationDidFinishLaunching();
    // The override is only for this launch; left in place, it would outlive the session.
    setFirstSceneOverride(nullptr);
    if (!m_harness->runningScene()) fail("no scene " + className);
}

void Session::replace(const std::string& className) {
    Scene* scene = createSceneNamed(className);
    if (!scene) {
        fail("no scene " + className);
        return;
    }
    m_harness->run(scene);
    // Steps one frame so that the new scene is running before the caller looks for nodes or taps.
    m_harness->step();
}

void Session::tapNode(const Node* node) {
    if (!node) {
        fail("nothing to tap");
        return;
    }
    m_harness->tap(Harness::centreOf(node));
}

Node* Session::layer() const {
    Scene* scene = m_harness->runningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return scene->getChildren().front();
}

CapturedFrame Session::capture(const std::string& name, int window) {
    CapturedFrame frame;
    frame.name = name;
    frame.width = m_width;
    frame.height = m_height;
    // Carries over what went wrong while driving; the frames are still stepped and recorded.
    frame.error = m_error;
    Director* director = Director::getInstance();
    Renderer renderer;
    frame.viewProjection = Renderer::defaultProjection(1024, 768, m_width, m_height);
    renderer.setViewProjection(frame.viewProjection);
    std::vector<double> update, visit;
    for (int i = 0; i < window; ++i) {
        const double t0 = threadMs();
        director->mainLoop(director->getAnimationInterval());
        const double t1 = threadMs();
        director->drawScene(renderer);
        update.push_back(t1 - t0);
        visit.push_back(threadMs() - t1);
        // With a window of 30 this is i = 28, and i = 29 becomes the recorded moment. A window of
        // 1 never gets here and leaves the previous list empty.
        if (i == window - 2) {
            // The frame the moment is drawn over, as the game draws only what changed since.
            frame.previous = renderer.commands();
            for (const DrawCommand& c : frame.previous)
                if (c.texture) frame.textures.emplace_back(const_cast<Texture*>(c.texture));
        }
    }
    frame.updateMs = median(update);
    frame.visitMs = median(visit);
    frame.commands = renderer.commands();
    for (const DrawCommand& c : frame.commands)
        if (c.texture) frame.textures.emplace_back(const_cast<Texture*>(c.texture));
    // An earlier failure takes precedence, being the likelier cause of an empty list.
    if (frame.commands.empty() && frame.error.empty()) frame.error = "nothing drawn";
    return frame;
}

CapturedFrame captureMoment(const Moment& moment, int width, int height) {
    Session session(width, height);
    moment.drive(session);
    // The result owns its lists and texture references, so it stays usable after the session is
    // torn down on return.
    return session.capture(moment.name);
}

}  // namespace zv::bench

#include "runner/Runner.hpp"
#include "runner/Monkey.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/GameApp.hpp"
#include "app/SceneRegistry.hpp"
#include "core/Globals.hpp"
#include "core/Navigation.hpp"
#include "bridge/DesktopHost.hpp"
#include "bridge/NativeCallbacks.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Random.hpp"
#include "engine/base/Trace.hpp"
#include "engine/events/EventDispatcher.hpp"
#include "engine/files/FileUtils.hpp"
#include "engine/platform/UrlOpener.hpp"
#include "engine/platform/View.hpp"
#include "engine/platform/desktop/DesktopLoop.hpp"
#include "engine/platform/desktop/SdlAudioBackend.hpp"
#include "engine/platform/desktop/SdlWindow.hpp"
#include "engine/render/FrameCapture.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Scheduler.hpp"
#include "engine/storage/UserDefault.hpp"

namespace {
// Shared by the script expansion and both loops, so a step's time and the frame it falls in are
// counted in the same unit.
constexpr double kFrame = 1.0 / 60.0;
constexpr int kBackKey = 6;
constexpr double kDefaultHeadlessSeconds = 60.0;
constexpr double kDefaultMonkeySeconds = 600.0;
constexpr uint64_t kMonkeyDrawEvery = 4;  // frames: a quarter of them drawn keeps long runs affordable

// `ok` only tells whether the file could be opened: an empty file gives true and an empty string.
// Binary mode keeps line endings as they are on disk.
std::string readFile(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The class name of the running scene's layer (through a transition to its incoming scene).
std::string runningSceneName() {
    zv::Scene* scene = zv::Director::getInstance()->getRunningScene();
    if (scene && scene->isTransition() && scene->getInScene()) scene = scene->getInScene();
    if (!scene) return "";
    // The layer is the scene's first child; a scene without children goes by its own type name.
    return scene->getChildren().empty() ? scene->typeName() : scene->getChildren().front()->typeName();
}

// --exit-at-scene: the scene's layer is the running scene itself, a transition into it finished.
bool isRunningSceneNamed(const std::string& name) {
    zv::Scene* scene = zv::Director::getInstance()->getRunningScene();
    // Stricter than runningSceneName(), which already gives the incoming scene's name during a
    // transition: here the answer stays false until the transition is over.
    return scene && !scene->isTransition() && !scene->getChildren().empty() &&
           name == scene->getChildren().front()->typeName();
}

// %g keeps six significant digits and drops trailing zeros: 4/3 becomes "1.33333" and 1.0 becomes
// "1".
std::string formatNumber(double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", value);
    return buf;
}
}  // namespace

Runner::Runner(RunnerOptions options) : m_options(std::move(options)) {}

// The members are destroyed after this body, so the app still exists while the director is reset.
// The trace is closed last, so whatever the reset may trace still has a file to go to.
Runner::~Runner() {
    setHostChannel(nullptr);  // the stand-in host points back at this runner
    zv::Director::getInstance()->reset();
    zv::Trace::instance().closeFile();
}

// Having no script is a success that leaves m_events and m_steps empty. A script that is refused
// for any reason prints one message and makes run() end with 2.
bool Runner::loadScript() {
    if (m_options.scriptFile.empty()) return true;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(m_options.scriptFile, ec)) {
        std::fprintf(stderr, "zorvelle: script %s is not a readable file\n", m_options.scriptFile.c_str());
        return false;
    }
    // The size is checked before reading, so an oversized file is not pulled into memory. A file
    // of exactly the limit passes; the shift by 20 turns bytes into MB for the message.
    if (std::filesystem::file_size(m_options.scriptFile, ec) > kMaxScriptBytes) {
        std::fprintf(stderr, "zorvelle: script %s is larger than %zu MB\n", m_options.scriptFile.c_str(),
                     kMaxScriptBytes >> 20);
        return false;
    }
    bool ok = false;
    const std::string text = readFile(m_options.scriptFile, ok);
    if (!ok) {
        std::fprintf(stderr, "zorvelle: cannot read script %s\n", m_options.scriptFile.c_str());
        return false;
    }
    ScriptParseResult parsed = parseScript(text);
    if (parsed.error) {
        std::fprintf(stderr, "zorvelle: %s:%d: %s\n", m_options.scriptFile.c_str(), parsed.error->line,
                     parsed.error->reason.c_str());
        return false;
    }
    // The events must be in their final place before they are expanded: apply() gets back to the
    // event through each step, so m_events is not touched again afterwards.
    m_events = std::move(parsed.events);
    expandScript();
    return true;
}

void Runner::expandScript() { m_steps = expandToInputs(m_events, kFrame); }

// The first rule that applies wins: --until, then the script, then the monkey, then the default of
// the mode. A last line at 10 s ends the run at 11 s, or at 13.5 s if its input lasts that long.
// --until may cut a script short. The 1e18 of a plain windowed run means that it goes on until the
// player leaves.
double Runner::endTime() const {
    if (m_options.untilSeconds) return *m_options.untilSeconds;
    // One second after the last line, and never before the input that line expands into is done.
    if (!m_events.empty()) return std::max(m_events.back().time + 1.0, m_steps.back().time);
    if (m_options.monkey) return kDefaultMonkeySeconds;
    return m_options.headless ? kDefaultHeadlessSeconds : 1e18;
}

// The order matters: the trace is opened before the rest so that it can record the set-up, and the
// folders are set before the store is read. False means that the trace file could not be opened.
bool Runner::setUpEngine() {
    zv::Director* director = zv::Director::getInstance();
    director->reset();
    zv::Trace::instance().clear();
    zv::Trace::instance().setKeepInMemory(false);  // the runner only streams its trace to the file
    // The clock is asked when it is needed, so trace times are game seconds and do not depend on
    // how fast the machine runs.
    zv::Trace::instance().setClock([director] { return director->getGameTime(); });
    if (!m_options.traceFile.empty() && !zv::Trace::instance().openFile(m_options.traceFile)) {
        std::fprintf(stderr, "zorvelle: cannot write trace %s\n", m_options.traceFile.c_str());
        return false;
    }
    // --seed wins over the monkey's seed, and a fixed number stands in for both, so that a run
    // without either starts from the same random state each time. With --monkey 7 --seed 3 the
    // engine is seeded with 3 while the monkey itself still plays from 7.
    zv::Random::seed(m_options.seed.value_or(m_options.monkey.value_or(0x2026'1223ull)));

    auto& files = zv::FileUtils::instance();
    files.setAssetRoot(m_options.assetsDir);
    if (!m_options.dataDir.empty()) files.setWritablePath(m_options.dataDir);
    zv::UserDefault::instance().setDirectory("");  // the store lives in the writable directory
    // Has to follow setWritablePath(), or the values would be read from another folder than the
    // one --data names.
    zv::UserDefault::instance().reload();
    zv::AudioEngine::instance().reset();
    if (!m_options.headless) {
        if (std::unique_ptr<zv::SdlAudioBackend> device = zv::SdlAudioBackend::open())
            zv::AudioEngine::instance().setBackend(std::move(device));
        else
            zv::log("RUNNER: no audio device, playing silently");
    }
    resetGlobals();

    zv::View::install(std::make_unique<zv::View>(
        "Zorvelle", zv::Size{static_cast<float>(m_options.screenWidth), static_cast<float>(m_options.screenHeight)}));

    DesktopHostOptions host;
    host.videoRewardSeconds = m_options.hostVideoRewardSeconds;
    host.newVersionInstalled = m_options.hostNewVersion;
    // The host's delayed answers go through the director's scheduler, so they wait in game time:
    // headless, a two second delay passes in 120 frames, however short these are in real time. The
    // last argument lets the host end the run by raising m_quit.
    setHostChannel(std::make_unique<DesktopHost>(
        host,
        [director](float delay, std::function<void()> fn) {
            // Each answer has its own key, so two pending answers both arrive.
            static int hostTarget;
            // Static, so the numbering goes on across runners in one process. The address of
            // hostTarget serves only as the common target of these timers.
            static unsigned answers = 0;
            director->getScheduler().scheduleOnce([fn = std::move(fn)](float) { fn(); }, &hostTarget, delay, false,
                                                  "host-answer-" + std::to_string(++answers));
        },
        [this] { m_quit = true; }));
    return true;
}

void Runner::reportHostAtLaunch() {
    // What a device's host reports while the game starts: the screen's aspect against 4:3.
    const double aspect = static_cast<double>(m_options.screenWidth) / m_options.screenHeight;
    // A 1280x720 screen has an aspect of 1.7778, and 1.3333 / 1.7778 is reported as "0.75"; a 4:3
    // screen gives "1".
    hostcb::ScreenResolution(formatNumber((4.0 / 3.0) / aspect), "1.0");
    if (!m_options.hostMoreAppFile.empty()) {
        hostcb::isMoreAppShowFromService(true);
        hostcb::getMorePath(m_options.hostMoreAppFile);
    }
    if (m_options.hostFullAdAtLevel) hostcb::isshowFullAdAtLevelScreenFromService(true);
}

// Runs before the engine is set up, so a mistyped name is reported without starting anything. The
// scenes are registered first because the list of names is read right after.
bool Runner::knowsScene() const {
    registerGameScenes();
    const std::vector<std::string> names = registeredSceneNames();
    for (const std::string* asked : {&m_options.scene, &m_options.exitAtScene}) {
        // An empty name means that the option was not given, so there is nothing to look up.
        if (asked->empty() || std::find(names.begin(), names.end(), *asked) != names.end()) continue;
        std::string known;
        for (const std::string& name : names) known += (known.empty() ? "" : ", ") + name;
        std::fprintf(stderr, "zorvelle: no scene named '%s'; the known scenes are: %s\n", asked->c_str(), known.c_str());
        return false;
    }
    return true;
}

// With both --level and --scene, the level is unlocked and made the running one, but the scene
// that opens is the one --scene names.
zv::Scene* Runner::openShortcut() {
    if (m_options.level) {
        auto& store = zv::UserDefault::instance();
        // Every level from the first up to the asked one is unlocked, the asked one included. The
        // flags are flushed to the store, so they remain in the data folder for later runs.
        for (int id = kFirstLevel; id <= *m_options.level; ++id) {
            store.setBoolForKey(unlockKey(id), true);
            store.flush();
        }
        // Set before the scene is created, so that the scene can already read it while it is being
        // built.
        RunningLevel = *m_options.level;
    }
    return createSceneNamed(m_options.scene.empty() ? "IntroductionScreen" : m_options.scene);
}

// Needs setUpEngine() to have run: the host channel, the view and the store must be in place
// before the app starts.
void Runner::launchGame() {
    m_app = std::make_unique<GameApp>();
    m_app->initGLContextAttrs();
    reportHostAtLaunch();
    // The chosen scene (or the level's introduction) comes in place of the splash, as the
    // start-up's first scene.
    if (m_options.level || !m_options.scene.empty()) setFirstSceneOverride([this] { return openShortcut(); });
    m_app->applicationDidFinishLaunching();
    // The override holds for the launch only; clearing it also lets go of the callback that points
    // at this runner.
    setFirstSceneOverride(nullptr);
}

// Sends all steps that are due, each of them once, since m_nextStep only moves forward; this
// relies on m_steps being in time order. The 1e-9 absorbs rounding: a step at 0.5 s belongs to
// frame 30 even if 30 times 1/60 comes out a hair below 0.5.
void Runner::applyDueInput(double now) {
    while (m_nextStep < m_steps.size() && m_steps[m_nextStep].time <= now + 1e-9) apply(m_steps[m_nextStep++]);
}

void Runner::apply(const InputStep& step) {
    zv::EventDispatcher& events = zv::Director::getInstance()->getEventDispatcher();
    const ScriptEvent& e = *step.event;
    switch (e.verb) {
        case ScriptVerb::Tap:
        case ScriptVerb::Drag:
        case ScriptVerb::Down:
        case ScriptVerb::Move:
        case ScriptVerb::Up: {
            // After the expansion the verb no longer matters for touches: the step's phase
            // decides, 0 for began, 1 for moved and anything else for ended.
            const zv::TouchPhase phase = step.phase == 0   ? zv::TouchPhase::Began
                                         : step.phase == 1 ? zv::TouchPhase::Moved
                                                           : zv::TouchPhase::Ended;
            events.dispatchTouch(phase, 0, step.at);
            break;
        }
        case ScriptVerb::Back:
            // Press and release go out together, so both arrive before the next frame is stepped.
            events.dispatchKey(kBackKey, true);
            events.dispatchKey(kBackKey, false);
            break;
        case ScriptVerb::Background: m_app->applicationDidEnterBackground(); break;
        case ScriptVerb::Foreground: m_app->applicationWillEnterForeground(); break;
        // Input is applied before the frame is stepped, so a shot shows the state the previous
        // frame left. A shot that fails is logged and the run goes on.
        case ScriptVerb::Shot: saveShot(e.name); break;
        case ScriptVerb::Host: invokeHost(e); break;
        // Other steps due at the same time are still applied; the headless loop then ends without
        // stepping the frame, while the windowed loop finishes it.
        case ScriptVerb::Quit: m_quit = true; break;
    }
}

// Arguments the script leaves out are passed as empty strings, and a flag is true only for the
// exact word "true": "1" and "True" count as false. A name that matches no callback goes to
// hostcb::ignored().
void Runner::invokeHost(const ScriptEvent& e) {
    const auto arg = [&](size_t i) { return i < e.args.size() ? e.args[i] : std::string(); };
    const bool flag = arg(0) == "true";
    const std::string& m = e.name;
    if (m == "ScreenResolution") hostcb::ScreenResolution(arg(0), arg(1));
    else if (m == "getReward") hostcb::getReward();
    else if (m == "isRewardedVideoAdDisplayFromService") hostcb::isRewardedVideoAdDisplayFromService(flag);
    else if (m == "isAdLoadFirstTimeAtLevelFromService") hostcb::isAdLoadFirstTimeAtLevelFromService(flag);
    else if (m == "isMoreAppShowFromService") hostcb::isMoreAppShowFromService(flag);
    else if (m == "isshowFullAdAtLevelScreenFromService") hostcb::isshowFullAdAtLevelScreenFromService(flag);
    else if (m == "getMorePath") hostcb::getMorePath(arg(0));
    else if (m == "PauseView") hostcb::PauseView();
    else if (m == "ResumeView") hostcb::ResumeView();
    else if (m == "isSoundFIleExist") hostcb::isSoundFIleExist(arg(0));
    else if (m == "getMountFilePath") hostcb::getMountFilePath(arg(0));
    else if (m == "isAdColonyAdAvailable") hostcb::isAdColonyAdAvailable();
    else if (m == "AdColonyVideoShown") hostcb::AdColonyVideoShown();
    else if (m == "GetAccessModifier") (void)hostcb::GetAccessModifier();  // the key stays out of the trace
    else if (m == "getKeyValue") (void)hostcb::getKeyValue();
    else hostcb::ignored(m.c_str());
}

// Without a shots folder nothing is rendered and nothing is logged.
bool Runner::saveShot(const std::string& name) {
    if (m_options.shotsDir.empty()) return false;
    const std::string path = m_options.shotsDir + "/" + name + ".png";
    // At the screen's own size: what the player sees, the design stretched to the screen's shape.
    const bool saved = zv::savePng(zv::renderRunningScene(m_options.screenWidth, m_options.screenHeight), path);
    if (!saved) zv::log("RUNNER: could not save shot %s", path.c_str());
    return saved;
}

// Needs the app to be launched, since two of the hands call it. The hands hold references to the
// dispatcher and to this runner, so both must outlive the monkey.
void Runner::startMonkey() {
    zv::EventDispatcher& events = zv::Director::getInstance()->getEventDispatcher();
    Monkey::Hands hands;
    hands.touch = [&events](zv::TouchPhase phase, zv::Vec2 at) { events.dispatchTouch(phase, 0, at); };
    hands.back = [&events] {
        events.dispatchKey(kBackKey, true);
        events.dispatchKey(kBackKey, false);
    };
    hands.background = [this] { m_app->applicationDidEnterBackground(); };
    hands.foreground = [this] { m_app->applicationWillEnterForeground(); };
    // Wrapped in a script event so that the monkey's host calls take the same path, with the same
    // defaults for missing arguments, as those of a script.
    hands.host = [this](const std::string& method, const std::vector<std::string>& args) {
        ScriptEvent e;
        e.verb = ScriptVerb::Host;
        e.name = method;
        e.args = args;
        invokeHost(e);
    };
    m_monkey = std::make_unique<Monkey>(*m_options.monkey, std::move(hands), Monkey::Limits{});
}

// Each frame runs in a fixed order: input, step with drawing inside it, sound, exit scene, the
// monkey's checks, the statistics row. Returns 2 when the statistics file cannot be opened and 1
// when the monkey finds a broken invariant or the exit scene was not reached.
int Runner::runHeadless() {
    zv::Director* director = zv::Director::getInstance();
    const double end = endTime();
    if (m_options.monkey) startMonkey();
    // --draw / --frame-stats: every frame drawn at the screen's size, as a device would; the
    // monkey draws every few frames.
    const bool drawing = m_options.draw || !m_options.frameStatsFile.empty() || m_options.monkey;
    uint64_t drawnFrame = 0;
    zv::Renderer renderer;
    zv::Framebuffer target;
    double drawMs = 0;
    std::ofstream stats;
    if (drawing) {
        target = zv::Framebuffer(m_options.screenWidth, m_options.screenHeight);
        const zv::Size design = director->getWinSize();
        renderer.setViewProjection(zv::Renderer::defaultProjection(design.width, design.height, target.width, target.height));
        // The hook captures the renderer, the target and the counters of this function by
        // reference, so every way out from here on must take it off the director first.
        director->setDrawHook([&] {
            // The count starts at 0, so the monkey draws frames 0, 4, 8 and so on; --draw brings
            // every frame back.
            if (m_monkey && !m_options.draw && drawnFrame++ % kMonkeyDrawEvery != 0) return;
            const auto t0 = std::chrono::steady_clock::now();
            // As a device draws: over the previous frame, only what changed since.
            director->drawScene(renderer);
            renderer.render(target, zv::Redraw::changed, {0, 0, 0, 255});
            drawMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        });
    }
    if (!m_options.frameStatsFile.empty()) {
        stats.open(m_options.frameStatsFile, std::ios::trunc);
        if (!stats) {
            std::fprintf(stderr, "zorvelle: cannot write frame stats %s\n", m_options.frameStatsFile.c_str());
            director->setDrawHook(nullptr);
            return 2;
        }
        stats << "time,scene,update_ms,draw_ms,commands,pixels\n";
    }
    for (uint64_t frame = 0; !m_quit; ++frame) {
        // Multiplied rather than summed up, so rounding errors do not pile up over a long run.
        const double now = static_cast<double>(frame) * kFrame;
        // The end itself is still played: 60 seconds are the frames 0 to 3600, the last one at
        // exactly 60 s.
        if (now > end + 1e-9) break;
        if (m_monkey) m_monkey->act(frame, now);
        else applyDueInput(now);
        // The monkey can make the game quit by its own action or during the step below, so the
        // flag is taken back in both places; left standing, it would end the run.
        if (m_quit && m_monkey) {
            m_quit = false;  // leaving the app: the monkey carries on in another scene
            m_monkey->noteQuit();
        }
        if (m_quit) break;
        drawMs = 0;
        const auto t0 = std::chrono::steady_clock::now();
        // The step is always one frame of game time, however long the last one took to compute.
        director->mainLoop(kFrame);
        const double frameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        zv::AudioEngine::instance().update(static_cast<float>(kFrame));
        if (m_quit && m_monkey) {
            m_quit = false;
            m_monkey->noteQuit();
        }
        if (!m_options.exitAtScene.empty() && isRunningSceneNamed(m_options.exitAtScene)) {
            // The frame is drawn before the exit: by the draw hook, or here once when not drawing.
            if (!drawing) (void)zv::renderRunningScene(m_options.screenWidth, m_options.screenHeight);
            // Only noted here and acted on at the end of the loop body, so that this frame still
            // gets its statistics row.
            m_reachedExitScene = true;
        }
        if (m_monkey && !m_monkey->check(director->getGameTime())) {
            std::fprintf(stderr, "zorvelle: monkey: %s\n", m_monkey->failure().c_str());
            std::printf("%s\n", m_monkey->summary(director->getGameTime()).c_str());
            director->setDrawHook(nullptr);
            return 1;
        }
        if (stats) {
            char row[160];
            // The draw hook runs inside mainLoop(), so its time is taken off the whole: 9 ms with
            // 6 ms of drawing is reported as 3 ms of update. A frame that was not drawn has 0
            // there.
            std::snprintf(row, sizeof row, "%.4f,%s,%.3f,%.3f,%zu,%llu\n", director->getGameTime(), runningSceneName().c_str(),
                          frameMs - drawMs, drawMs, renderer.lastFrameStats().commands,
                          static_cast<unsigned long long>(renderer.lastFrameStats().pixelsCovered));
            stats << row;
        }
        if (m_reachedExitScene) break;
    }
    if (drawing) director->setDrawHook(nullptr);
    if (!exitSceneReached()) return 1;
    if (m_monkey) std::printf("%s\n", m_monkey->summary(director->getGameTime()).c_str());
    return m_exitCode;
}

bool Runner::findAssets() {
    // Every later lookup goes through this folder: a missing or empty one would play a black,
    // silent game without a word, so it is an error up front. Made absolute, so that paths found
    // in it stay valid whatever resolves them again.
    const std::string dir = m_options.assetsDir.empty() ? std::string(ZV_PACKAGE_DIR) : m_options.assetsDir;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        std::fprintf(stderr, "zorvelle: no asset folder at %s (build the assets target, or pass --assets DIR)\n",
                     dir.c_str());
        return false;
    }
    if (std::filesystem::directory_iterator(dir, ec) == std::filesystem::directory_iterator()) {
        std::fprintf(stderr, "zorvelle: the asset folder %s is empty\n", dir.c_str());
        return false;
    }
    // A folder given as build/../assets from /work becomes /work/assets. The folding works on the
    // text alone and does not follow links.
    m_options.assetsDir = std::filesystem::absolute(dir, ec).lexically_normal().string();
    return true;
}

// True as well when no exit scene was asked for, so both loops can call it without checking.
bool Runner::exitSceneReached() const {
    if (m_options.exitAtScene.empty() || m_reachedExitScene) return true;
    std::fprintf(stderr, "zorvelle: --exit-at-scene: %s was not drawn before the run ended\n", m_options.exitAtScene.c_str());
    return false;
}

// The exit code 2 stands for a run that could not be set up, 1 for one that started and failed.
// Nothing of the engine is touched until the three checks before setUpEngine() have passed.
int Runner::run() {
    if (!findAssets()) return 2;
    if (!knowsScene()) return 2;
    if (!loadScript()) return 2;
    if (!setUpEngine()) return 2;
    launchGame();
    return m_options.headless ? runHeadless() : runWindowed();
}

// Real time decides when a frame is due, but the game still advances frame by frame. Input and the
// end of the run follow the director's game time, so they shift along when frames are late.
int Runner::runWindowed() {
    zv::SdlWindowConfig config;
    config.width = m_options.screenWidth;
    config.height = m_options.screenHeight;
    std::unique_ptr<zv::SdlWindow> window = zv::SdlWindow::open(config);
    if (!window) {
        std::fprintf(stderr, "zorvelle: no window could be opened (no display?); try --headless\n");
        return 1;
    }
    zv::setSystemUrlOpeningEnabled(true);  // a person plays: addresses open in their browser
    window->setLifecycleCallbacks([this] { m_app->applicationDidEnterBackground(); },
                                  [this] { m_app->applicationWillEnterForeground(); });
    zv::DesktopLoop loop(*window);
    zv::Director* director = zv::Director::getInstance();
    const double end = endTime();
    const auto seconds = [] { return static_cast<double>(SDL_GetPerformanceCounter()) / SDL_GetPerformanceFrequency(); };
    double next = seconds();
    while (!m_quit && !window->shouldQuit() && director->getGameTime() < end) {
        const double now = seconds();
        if (now < next) {
            // Cut to whole milliseconds, so the sleep asked for is never longer than the wait:
            // 12.7 ms becomes 12, and the rest is spent going round the loop, which also looks at
            // the quit flags again.
            SDL_Delay(static_cast<Uint32>((next - now) * 1000.0));
            continue;
        }
        applyDueInput(director->getGameTime());
        loop.runFrame();
        if (!m_options.exitAtScene.empty() && isRunningSceneNamed(m_options.exitAtScene)) break;
        zv::AudioEngine::instance().update(static_cast<float>(kFrame));
        next += kFrame;
        // Up to a quarter of a second, 15 frames, is caught up by running frames without a pause.
        // After a longer stall the schedule starts again from now, so the game does not race to
        // make it up.
        if (seconds() - next > 0.25) next = seconds();  // fell behind: drop the lost time
    }
    // The audio device goes before the window shuts SDL down.
    zv::AudioEngine::instance().setBackend(nullptr);
    // The loop can end in several ways, so the scene is looked at once more here; closing the
    // window while the asked scene is running also counts as reaching it.
    m_reachedExitScene = !m_options.exitAtScene.empty() && isRunningSceneNamed(m_options.exitAtScene);
    return exitSceneReached() ? m_exitCode : 1;
}

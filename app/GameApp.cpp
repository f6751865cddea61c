#include "app/GameApp.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/BuildSettings.hpp"
#include "core/Globals.hpp"
#include "app/SceneRegistry.hpp"
#include "app/ScenePhoto.hpp"
#include "app/SplashScreen.hpp"
#include "bridge/GoogleAnalytics.hpp"
#include "bridge/demoClass.hpp"
#include "common/SoundCues.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/files/FileUtils.hpp"
#include "engine/platform/View.hpp"
#include "engine/platform/android/AndroidGlue.hpp"
#include "engine/render/ResampledPictures.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/Scheduler.hpp"
#include "engine/storage/UserDefault.hpp"

namespace {
constexpr float kMusicVolume = volume::kMusic;
constexpr float kEffectsVolume = volume::kEffects;

// Every replacement gives the outgoing scene its natural height and the incoming one the stored
// vertical scale (1.0 on every launch).
void applySceneVerticalScale(zv::Scene* outgoing, zv::Scene* incoming) {
    if (outgoing) outgoing->setScaleY(1.0f);
    if (incoming) incoming->setScaleY(zv::UserDefault::instance().getFloatForKey("Scale_Ratio", 0.0f));
}

std::function<zv::Scene*()>& firstSceneOverride() {
    static std::function<zv::Scene*()> make;
    return make;
}

zv::Scene* firstScene() {
    zv::Scene* scene = firstSceneOverride() ? firstSceneOverride()() : nullptr;
    return scene ? scene : SplashScreen::createScene();
}

// The skeleton cache's index from the previous run is cleared: its data is gone with that process.
void clearSkeletonCacheIndex(zv::UserDefault& store) {
    for (int n = 1000; n <= store.getIntegerForKey("SpineResetData", 0); ++n) {
        const std::string atlas = store.getStringForKey(std::to_string(n), "");
        store.setBoolForKey("SpineDataFlag_" + atlas, false);
        store.flush();
    }
}
// ZV_MEMORY_LOG=1: each time the resident set reaches a new high (by a megabyte or more), one
// line to stderr with the running scene, the resident set, the cached pictures' bytes and the
// largest cached pictures, to find which scene and which pictures make the peak.
size_t residentBytes() {
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (!statm) return 0;
    unsigned long size = 0, resident = 0;
    const int read = std::fscanf(statm, "%lu %lu", &size, &resident);
    std::fclose(statm);
    return read == 2 ? resident * 4096ul : 0;
}

std::string runningSceneName() {
    zv::Scene* scene = zv::Director::getInstance()->getRunningScene();
    if (scene && scene->isTransition() && scene->getInScene()) scene = scene->getInScene();
    if (!scene) return "-";
    return scene->getChildren().empty() ? scene->typeName() : scene->getChildren().front()->typeName();
}

void logMemoryHighs() {
    static size_t peak;
    const size_t resident = residentBytes();
    if (resident < peak + (1u << 20)) return;
    peak = resident;
    const zv::TextureCache& cache = zv::TextureCache::instance();
    struct Entry {
        std::string name;
        size_t bytes;
        bool kept;
    };
    std::vector<Entry> entries;
    size_t keptBytes = 0;
    cache.forEach([&](const std::string& name, const zv::Texture& texture, bool kept) {
        entries.push_back({name, texture.pixelData().size(), kept});
        if (kept) keptBytes += texture.pixelData().size();
    });
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.bytes > b.bytes; });
    // Pictures decoded from files that sprites still show after the cache forgot them.
    size_t uncachedCount = 0, uncachedBytes = 0;
    zv::TextureCache::forEachDecoded([&](const zv::Texture& texture) {
        if (cache.getTextureForKey(texture.name()) == &texture) return;
        ++uncachedCount;
        uncachedBytes += texture.pixelData().size();
    });
    std::fprintf(stderr,
                 "memory: %s rss %.1f MB, live pictures %.1f MB, %zu cached %.1f MB (kept %.1f MB), %zu decoded "
                 "and not cached %.1f MB, %zu kept resampled %.1f MB:",
                 runningSceneName().c_str(), resident / 1048576.0, zv::Texture::liveTextureBytes() / 1048576.0,
                 cache.size(), cache.pixelBytes() / 1048576.0, keptBytes / 1048576.0, uncachedCount,
                 uncachedBytes / 1048576.0, zv::raster::kept::stats().pictures, zv::raster::kept::stats().bytes / 1048576.0);
    for (size_t i = 0; i < entries.size() && i < 12; ++i)
        std::fprintf(stderr, " %s %.1f%s", entries[i].name.c_str(), entries[i].bytes / 1048576.0,
                     entries[i].kept ? "k" : "");
    std::fprintf(stderr, "\n");
}

void startMemoryLog() {
    static int target;
    const char* wanted = std::getenv("ZV_MEMORY_LOG");
    if (!wanted || !*wanted || std::string(wanted) == "0") return;
    zv::Director::getInstance()->getScheduler().scheduleUpdate(&target, 1000, false, [](float) { logMemoryHighs(); });
}
}  // namespace

void setFirstSceneOverride(std::function<zv::Scene*()> make) { firstSceneOverride() = std::move(make); }

void GameApp::initGLContextAttrs() {
    zv::GLContextAttrs attrs;
    attrs.redBits = attrs.greenBits = attrs.blueBits = attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    attrs.multisamplingCount = 0;
    setGLContextAttrs(attrs);
}

bool GameApp::applicationDidFinishLaunching() {
    registerGameScenes();
    zv::Director* director = zv::Director::getInstance();
    if (!zv::View::current()) zv::View::install(std::make_unique<zv::View>("AndroidSampleProject"));

    auto& store = zv::UserDefault::instance();
    // The many flushes of a frame (start-up, a scene being built) become one durable write after
    // the frame is drawn, so that no frame waits for the disk before it shows.
    store.setFlushesDeferred(true);
    clearSkeletonCacheIndex(store);

    store.setIntegerForKey("SpineIndex", 1);
    store.flush();
    store.setBoolForKey("IsAppOpenFirsTime_Spine", false);
    store.flush();
    store.setIntegerForKey("SpineResetData", 1000);
    store.flush();

    store.setFloatForKey("AdScaleRatio", 1.0f);
    store.flush();
    store.setFloatForKey("Scale_Ratio", 1.0f);
    store.flush();
    store.setBoolForKey("Ad_Gravity_Bottom", false);
    store.flush();

    isIphone5 = true;
    I5_Width = edgeInsetFor(viewScaleXValue);  // 120 unless the host already reported a wider shape

    zv::AudioEngine::instance().setBackgroundMusicVolume(kMusicVolume);

    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60.0);
    director->setDesignResolutionSize(1024, 768, zv::ResolutionPolicy::ExactFit);

    zv::FileUtils::instance().setSearchPaths({"Ombrel", "MP3"});

    GoogleAnalytics::setTrackerWithTrackingId(settings::kAnalyticsTrackingId);
    setScenePhotoTaker(saveScenePhoto);
    director->setSceneReplaceHook(applySceneVerticalScale);
    director->runWithScene(firstScene());
    startMemoryLog();
    demoClass::Hide_Small_Ad();
    return true;
}

GameApp::~GameApp() { zv::UserDefault::instance().setFlushesDeferred(false); }

void GameApp::applicationDidEnterBackground() {
    // A paused app may be killed without another frame: what was flushed goes to disk now.
    zv::UserDefault::instance().commitPendingFlush();
    zv::Director::getInstance()->stopAnimation();
    auto& audio = zv::AudioEngine::instance();
    audio.pauseAllEffects();
    audio.setEffectsVolume(0.0f);
    audio.setBackgroundMusicVolume(0.0f);
}

void GameApp::applicationWillEnterForeground() {
    zv::Director::getInstance()->startAnimation();
    auto& audio = zv::AudioEngine::instance();
    audio.resumeAllEffects();
    if (isPlayBackgroundMusic) audio.setBackgroundMusicVolume(kMusicVolume);
    if (isPlayVocal) audio.setEffectsVolume(kEffectsVolume);
}

// The application object the Android glue drives, made when the library is loaded.
std::unique_ptr<zv::Application> zv::createAndroidApplication() { return std::make_unique<GameApp>(); }

#include "app/GameApp.hpp"

#include <string>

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
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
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

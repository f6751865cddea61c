/*
 * Checks both directions of the bridge between the game and its host: calls that demoClass sends
 * out and callbacks that arrive through hostcb. Outgoing calls go through the host channel, and
 * most tests read them back as "host" events in the trace. Callbacks change globals, the store,
 * the search paths or the director, and the tests look at those directly. The channel, the
 * director and the file lookup are shared state, so what a test installs there has to be taken out
 * again.
 */
#include "bridge/demoClass.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "core/BuildSettings.hpp"
#include "app/GameApp.hpp"
#include "core/Globals.hpp"
#include "bridge/DesktopHost.hpp"
#include "bridge/HostChannel.hpp"
#include "bridge/NativeCallbacks.hpp"
#include "engine/events/EventDispatcher.hpp"
#include "engine/files/FileUtils.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"
#include "tests/app/AppFixture.hpp"

namespace {
class DemoClassTest : public AppFixture {
protected:
    void TearDown() override {
        // Channels set by a test can hold lambdas that refer to its local variables, so the
        // channel goes before the rest is torn down.
        setHostChannel(nullptr);
        AppFixture::TearDown();
    }
    // Null as long as no host call has been traced.
    [[nodiscard]] const zv::TraceEvent* lastHostCall() const { return zv::Trace::instance().last("host"); }
};
}  // namespace

TEST_F(DemoClassTest, EveryOperationReportsItsClassMethodSignatureAndArguments) {
    // The lambdas capture nothing, so they convert to plain function pointers and the table can
    // hold calls with different arguments.
    struct Case {
        const char* name;
        void (*call)();
        const char* classPath;
        const char* method;
        // JNI notation: "()V" takes nothing and returns nothing, "()Z" returns a boolean, and
        // "(Ljava/lang/String;)V" takes one string.
        const char* signature;
        std::vector<std::string> args;
    };
    const char* app = "org/prasko/cpp/AppActivity";
    const char* ads = "org/prasko/lib/OmbrelActivity";
    const Case cases[] = {
        {"hide more", [] { demoClass::OmbrelPromotion_HideMoreButton(); }, app, "hideMore", "()V", {}},
        {"show more", [] { demoClass::OmbrelPromotion_ShowMoreButton(); }, app, "showMore", "()V", {}},
        {"home popup on", [] { demoClass::OmbrelPromotion_ShowHomeScreenPopup(true); }, app, "mainScreenTrue", "()V", {}},
        {"home popup off", [] { demoClass::OmbrelPromotion_ShowHomeScreenPopup(false); }, app, "mainScreenFalse", "()V", {}},
        {"full-screen ad", [] { demoClass::ShowFullScreenAd(); }, ads, "showInterstitialAd", "()V", {}},
        {"video ad", [] { demoClass::showVideoAd("VideoWatchToSkipLevel"); }, ads, "showVideoAd", "()V", {}},
        {"banner", [] { demoClass::Show_Banner(); }, app, "adshow", "()V", {}},
        {"hide banner", [] { demoClass::Hide_Banner(); }, app, "adhide", "()V", {}},
        {"hide small ad", [] { demoClass::Hide_Small_Ad(); }, ads, "hideRectAd", "()V", {}},
        {"show small ad", [] { demoClass::Show_Small_Ad(); }, ads, "showRectAd", "()V", {}},
        {"more app", [] { demoClass::MoreAppBTNOnClickListener(false); }, app, "MoreAppBTNOnClickListenerF", "()V", {}},
        {"version", [] { (void)demoClass::isNewVersionOfAppInstalled(); }, app, "CheckInstalledAppVersion", "()Z", {}},
        {"leave", [] { demoClass::getInstance(); }, app, "getInstance", "()V", {}},
        {"share", [] { demoClass::ShareImage(); }, "com/fennick/prasko/jni/AndroidJNI", "SaveImageAndroidJNI",
         "(Ljava/lang/String;)V", {"Image_Save.png"}},
        {"gallery", [] { demoClass::saveToGallry("Prank.png"); }, "com/fennick/prasko/jni/AndroidJNI",
         "SaveImageToGallery", "(Ljava/lang/String;)V", {"Prank.png"}},
        {"multi-touch on", [] { demoClass::setMultiTouchOn(true); }, "org/prasko/lib/PraskoGLSurfaceView", "multitouchon", "()V", {}},
        {"multi-touch off", [] { demoClass::setMultiTouchOn(false); }, "org/prasko/lib/PraskoGLSurfaceView", "multitouchoff", "()V", {}},
        {"video network", [] { demoClass::ShowAdColonyAd(); }, "org/prasko/lib/TovariActivityWithoutMoreRate",
         "showAdColonyVideoAd", "()V", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.call();
        // Neighbouring rows name different methods, so a call that left no trace would show the
        // previous row's event and fail on the method.
        const zv::TraceEvent* call = lastHostCall();
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(call->str("class"), c.classPath);
        EXPECT_EQ(call->str("method"), c.method);
        EXPECT_EQ(call->str("sig"), c.signature);
        const zv::TraceValue* args = call->field("args");
        ASSERT_NE(args, nullptr);
        // The arguments must be stored as a list of strings; std::get throws if the field holds
        // another type.
        EXPECT_EQ(std::get<std::vector<std::string>>(*args), c.args);
    }
}

TEST_F(DemoClassTest, WithoutAHostNothingHappensAndNoVersionIsReported) {
    // With no channel the queries answer false, so callers need no check of their own for a host.
    setHostChannel(nullptr);
    EXPECT_FALSE(demoClass::isNewVersionOfAppInstalled());
    EXPECT_FALSE(demoClass::isItemUnlock("VideoWatchToSkipLevel"));
    EXPECT_FALSE(demoClass::isValidForAdColonyAd());
}

TEST_F(DemoClassTest, OnlyTheLastRequestedRewardIsPaid) {
    demoClass::showVideoAd("FirstItem");
    demoClass::showVideoAd("SecondItem");
    // The callback carries no item name, so the grant goes to the item remembered from the latest
    // request: SecondItem has replaced FirstItem.
    hostcb::getReward();
    EXPECT_FALSE(demoClass::isItemUnlock("FirstItem"));
    EXPECT_TRUE(demoClass::isItemUnlock("SecondItem"));
    hostcb::getReward();  // a second grant changes nothing
    EXPECT_TRUE(demoClass::isItemUnlock("SecondItem"));
}

TEST_F(DemoClassTest, TheDesktopHostGrantsAVideoLaterAndAnswersTheVersionCheck) {
    // Takes the place of a timer: the host's delayed work is kept here with its delay, and the
    // test runs it by hand when it wants the time to have passed.
    std::vector<std::pair<float, std::function<void()>>> later;
    bool quit = false;
    setHostChannel(std::make_unique<DesktopHost>(
        DesktopHostOptions{2.0f, true}, [&](float delay, std::function<void()> fn) { later.emplace_back(delay, fn); },
        [&] { quit = true; }));
    demoClass::showVideoAd("VideoWatchToSkipLevel");
    // Asserted because later[0] is read next.
    ASSERT_EQ(later.size(), 1u);
    EXPECT_FLOAT_EQ(later[0].first, 2.0f);
    // Asking for the video does not unlock the item; only the delayed grant does.
    EXPECT_FALSE(demoClass::isItemUnlock("VideoWatchToSkipLevel"));
    later[0].second();
    EXPECT_TRUE(demoClass::isItemUnlock("VideoWatchToSkipLevel"));
    EXPECT_TRUE(demoClass::isNewVersionOfAppInstalled());
    EXPECT_GE(logsContaining("CheckInstalledAppVersion==========1"), 1u);
    // Despite its name this is the call for leaving the game, and the desktop host answers it by
    // running the quit function.
    demoClass::getInstance();
    EXPECT_TRUE(quit);

    // No delay at all stands for "never". The quit function may be null here because nothing below
    // asks to leave.
    setHostChannel(std::make_unique<DesktopHost>(DesktopHostOptions{std::nullopt, false},
                                                 [&](float d, std::function<void()> fn) { later.emplace_back(d, fn); },
                                                 nullptr));
    demoClass::showVideoAd("VideoWatchToSkipLevel");
    // The one entry is left over from the first host; the second added none.
    EXPECT_EQ(later.size(), 1u) << "'never' grants nothing";
}

TEST_F(DemoClassTest, CallbacksReadNumbersAsTheCLibraryDoes) {
    // The value is the squeeze expected after the call, and kept says that the text was refused
    // and the earlier squeeze stayed.
    struct Case {
        const char* text;
        float value;
        bool kept;
    };
    // A text that reads as no usable squeeze (no number, 0 or -0, negative, tiny, huge, nan,
    // inf) keeps the squeeze it had, with a log line: each of those made every later scene black
    // or mirrored.
    const Case cases[] = {{"0.75", 0.75f, false}, {"  1.5x", 1.5f, false}, {"0.9", 0.9f, false}, {"abc", 0.9f, true},
                          {"", 0.9f, true},       {"0", 0.9f, true},       {"-0", 0.9f, true},   {"-1", 0.9f, true},
                          {"1e-30", 0.9f, true},  {"0.01", 0.9f, true},    {"1e30", 0.9f, true}, {"50", 0.9f, true},
                          {"nan", 0.9f, true},    {"-inf", 0.9f, true},    {"0.25", 0.25f, false}, {"2", 2.0f, false}};
    // The order of the rows matters: no row resets the squeeze, so the refused texts expect 0.9
    // only because the row "0.9" ran before them.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Log lines pile up over the loop, so each row compares the count before and after its own
        // call.
        const size_t before = logsContaining("not a usable scale");
        hostcb::ScreenResolution(c.text, "1.0");
        EXPECT_FLOAT_EQ(viewScaleXValue, c.value);
        EXPECT_EQ(logsContaining("not a usable scale") - before, c.kept ? 1u : 0u);
        // The background stretch is derived from the squeeze, so it too must stay usable after a
        // refused text.
        EXPECT_TRUE(std::isfinite(bgScaleXValue) && bgScaleXValue > 0.0f);
    }
}

TEST_F(DemoClassTest, TheScreenShapeGivesEdgeControlsTheirReferenceDistanceAndBackgroundsThatCover) {
    // Expected results for one squeeze text. As above, the last row, "abc", relies on the row
    // before it and repeats its 376 and 1.75.
    struct Case {
        const char* squeeze;
        int inset;
        float stretch;
    };
    // 5:3 (the reference), 4:3, 16:9, 20:9, 21:9; a text that is no squeeze keeps the last one.
    for (const Case& c : {Case{"0.8", 120, 1.44f}, Case{"1", -8, 1.44f}, Case{"0.75", 163, 1.44f},
                          Case{"0.6", 333, 1.0f / 0.6f}, Case{"0.571429", 376, 1.75f}, Case{"abc", 376, 1.75f}}) {
        SCOPED_TRACE(c.squeeze);
        hostcb::ScreenResolution(c.squeeze, "1.0");
        // The insets fit 512 / squeeze − 520, rounded: 0.8 gives 640 − 520 = 120, and 0.75 gives
        // 682.67 − 520, about 163. At 1 the result is negative, −8.
        EXPECT_EQ(I5_Width, c.inset);
        // The stretch is the larger of 1.44 and 1 / squeeze: 0.75 would need only 1.33 and stays
        // at 1.44, while 0.6 needs 1.67.
        EXPECT_NEAR(bgScaleXValue, c.stretch, 1e-4f);
        // Keeps the division below away from zero.
        if (viewScaleXValue <= 0.0f) continue;
        // The home button of the book (60 − inset) keeps 68 units to the visible left edge, and a
        // window-wide background reaches both visible edges.
        EXPECT_NEAR((60.0f - I5_Width) - (512.0f - 512.0f / viewScaleXValue), 68.0f, 0.5f);
        // At 0.6 the stretched width comes to 1024 exactly, so the small tolerance absorbs float
        // rounding; at 0.75 it is about 1106.
        EXPECT_GE(1024.0f * bgScaleXValue * viewScaleXValue, 1024.0f - 1e-3f);
    }
}

TEST_F(DemoClassTest, MountedExpansionReplacesEverySearchPath) {
    hostcb::getMountFilePath("/mnt/obb");
    // The callback appends Ombrel to the mount path, and the list holds that one entry, so the
    // earlier paths are gone and not merely ranked lower.
    EXPECT_EQ(zv::FileUtils::instance().searchPaths(), (std::vector<std::string>{"/mnt/obb/Ombrel"}));
    EXPECT_TRUE(store().getBoolForKey("isObbLoaded"));
}

TEST_F(DemoClassTest, AfterTheMountFilesAreFoundOnlyInTheMountedFoldersOmbrel) {
    const std::filesystem::path obb = dataDir() / "obb";
    std::filesystem::create_directories(obb / "Ombrel");
    std::ofstream(obb / "Ombrel" / "OnlyInTheExpansion.png") << "x";
    std::ofstream(dataDir() / "Outside.png") << "x";  // beside it, not in it
    auto& files = zv::FileUtils::instance();
    // These three show that the names resolve before the mount, so the failures further down are
    // the mount's doing.
    ASSERT_TRUE(files.isFileExist("Home.png"));  // in the package
    ASSERT_TRUE(files.isFileExist("common tap.mp3"));
    ASSERT_TRUE(files.isFileExist("Ombrel/Home.png"));  // the package root itself

    hostcb::getMountFilePath(obb.string());
    EXPECT_TRUE(files.isFileExist("OnlyInTheExpansion.png"));
    EXPECT_FALSE(files.isFileExist("Home.png"));
    EXPECT_FALSE(files.isFileExist("common tap.mp3"));
    EXPECT_FALSE(files.isFileExist("Ombrel/Home.png"));
    EXPECT_FALSE(files.isFileExist("MP3/common tap.mp3"));
    // Taken from the obb folder, this path would lead to the file written beside it.
    EXPECT_FALSE(files.isFileExist("../Outside.png"));
    // A picture the host hands over by its full path is still read.
    EXPECT_TRUE(files.isFileExist((obb / "Ombrel" / "OnlyInTheExpansion.png").string()));
}

TEST_F(DemoClassTest, APausedViewNeitherActsNorDrawsNorHearsATouch) {
    zv::Director* director = zv::Director::getInstance();
    zv::Scene* scene = zv::Scene::create();
    harness().run(scene);
    int touches = 0, ticks = 0, draws = 0;
    // Returning true claims the touch, as a listener does that wants the rest of the gesture.
    director->getEventDispatcher().addTouchListener(scene, {.onBegan = [&](const zv::Touch&) {
                                                                 ++touches;
                                                                 return true;
                                                             }});
    scene->schedule([&](float) { ++ticks; }, "tick");
    director->setDrawHook([&] { ++draws; });
    harness().step();
    // Both counters must have moved before the pause, or standing still afterwards would prove
    // nothing.
    ASSERT_GT(ticks, 0);
    ASSERT_GT(draws, 0);

    hostcb::PauseView();
    // The counts are frozen here so that ten paused frames can be held against them.
    const int ticksAtPause = ticks, drawsAtPause = draws;
    harness().tap({500, 300});
    harness().advanceFrames(10);
    EXPECT_EQ(touches, 0);
    EXPECT_EQ(ticks, ticksAtPause);
    EXPECT_EQ(draws, drawsAtPause);

    hostcb::ResumeView();
    harness().tap({500, 300});
    harness().step();
    // One and not two: the tap made during the pause is dropped, not kept and delivered on resume.
    EXPECT_EQ(touches, 1);
    EXPECT_GT(ticks, ticksAtPause);
    EXPECT_GT(draws, drawsAtPause);

    // A dispatcher a scene had switched off stays off after the pause.
    director->getEventDispatcher().setEnabled(false);
    // Two pauses are followed by a single resume, which must restore the state found at the pause
    // and not simply switch the dispatcher on.
    hostcb::PauseView();
    hostcb::PauseView();
    hostcb::ResumeView();
    EXPECT_FALSE(director->getEventDispatcher().isEnabled());
    director->getEventDispatcher().setEnabled(true);
    // The director is a singleton that outlives this test and the hook refers to a local counter,
    // so it is removed before the body ends.
    director->setDrawHook(nullptr);
}

TEST_F(DemoClassTest, TheExtractorKeyIsAnsweredButNeverTracedOrLogged) {
    // Compared through the setting, so the test does not spell the value out.
    const std::string key = settings::kExtractorKey;
    ASSERT_EQ(key.size(), 3u);
    EXPECT_EQ(hostcb::GetAccessModifier(), key);
    EXPECT_EQ(hostcb::getKeyValue(), key);
    std::vector<std::string> methods;
    for (const zv::TraceEvent* e : zv::Trace::instance().ofKind("callback")) methods.push_back(e->str("method"));
    // The exact list shows that both callbacks are traced, by method name and in the order they
    // were called.
    EXPECT_EQ(methods, (std::vector<std::string>{"GetAccessModifier", "getKeyValue"}));
    // The search includes the quotes, so it finds the key only as a whole JSON string; so short a
    // text could turn up by chance inside a longer value.
    for (const zv::TraceEvent& e : zv::Trace::instance().events())
        EXPECT_EQ(e.toJson().find("\"" + key + "\""), std::string::npos) << e.toJson();
}

TEST_F(DemoClassTest, TheShareSheetSavesTheSceneHidesThePromotionAndBringsItBackTwoSecondsLater) {
    GameApp app;
    app.applicationDidFinishLaunching();  // installs the scene photo
    zv::Director::getInstance()->replaceScene(zv::Scene::create());  // a scene that calls no host
    harness().step();
    zv::Scene* scene = zv::Director::getInstance()->getRunningScene();
    // A scale other than 1, so that the check after the photo can tell whether the scene's own
    // scale came through unchanged.
    scene->setScaleY(0.5f);
    // Drops what start-up traced, so the lists below hold only the calls made by the share sheet.
    zv::Trace::instance().clear();
    // Collects the method names of the traced host calls in order, so one comparison covers which
    // calls were made and in what sequence.
    const auto methods = [] {
        std::vector<std::string> out;
        for (const zv::TraceEvent* e : zv::Trace::instance().ofKind("host")) out.push_back(e->str("method"));
        return out;
    };

    demoClass::Open_Share_Sheet();
    // The promotion is hidden before the picture is handed to the host, and nothing brings it back
    // yet.
    EXPECT_EQ(methods(), (std::vector<std::string>{"hideMore", "SaveImageAndroidJNI"}));
    const zv::TraceEvent* file = zv::Trace::instance().last("file");
    ASSERT_NE(file, nullptr);
    EXPECT_NE(file->str("name").find("Image_Save.png"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dataDir() / "Image_Save.png"));
    EXPECT_FLOAT_EQ(scene->getScaleY(), 0.5f);
    // 1.9 seconds and then 0.2 more put the two-second mark between the checks: still two calls at
    // 1.9, showMore by 2.1.
    harness().advanceSeconds(1.9);
    EXPECT_EQ(methods().size(), 2u);
    harness().advanceSeconds(0.2);
    EXPECT_EQ(methods().back(), "showMore");

    zv::Trace::instance().clear();
    demoClass::TakePhoto();
    // A plain photo hides the promotion and writes a file but makes no share call.
    EXPECT_EQ(methods(), (std::vector<std::string>{"hideMore"}));
    EXPECT_NE(zv::Trace::instance().last("file"), nullptr);
}

/*
 * Turns the game's requests into static Java calls. Most pass through one helper that traces the
 * call and hands it to the current host channel. Answers come back in two ways: directly, as for
 * the version check, or later through the user-defaults store, which the host callbacks write and
 * the query methods here read.
 */
#include "bridge/demoClass.hpp"

#include "bridge/HostChannel.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Trace.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scheduler.hpp"
#include "engine/storage/UserDefault.hpp"

namespace {
constexpr const char* kAppActivity = "org/prasko/cpp/AppActivity";
constexpr const char* kOmbrelActivity = "org/prasko/lib/OmbrelActivity";
constexpr const char* kTovariActivity = "org/prasko/lib/TovariActivityWithoutMoreRate";
constexpr const char* kGlSurfaceView = "org/prasko/lib/PraskoGLSurfaceView";
constexpr const char* kAndroidJni = "com/fennick/prasko/jni/AndroidJNI";
constexpr const char* kVoid = "()V";
constexpr const char* kStringToVoid = "(Ljava/lang/String;)V";

// Null until setScenePhotoTaker is called; photo requests then log a line and carry on.
ScenePhotoTaker g_photoTaker = nullptr;

void report(const HostCall& call) {
    zv::Trace::instance().emit("host", {{"class", call.classPath}, {"method", call.method},
                                        {"sig", call.signature}, {"args", call.args}});
}

void callVoid(const char* classPath, const char* method, const char* signature = kVoid,
              std::vector<std::string> args = {}) {
    const HostCall call{classPath, method, signature, std::move(args)};
    // Traced before the call, so the trace shows the request even when the host has no such
    // method.
    report(call);
    hostChannel().callVoid(call);
}

// Shared by the share sheet and the photo: render, save, and bring the promotion back 2 s later.
void takeScenePhoto() {
    demoClass::OmbrelPromotion_HideMoreButton();
    if (!g_photoTaker || !g_photoTaker()) zv::log("demoClass: no scene photo taken");
    // Only the address matters: it gives the scheduler a target that outlives any scene. The value
    // is never read.
    static int promotionTarget;
    // Scheduled whether or not the photo succeeded, so a failure doesn't leave the promotion
    // hidden.
    zv::Director::getInstance()->getScheduler().scheduleOnce(
        [](float) { demoClass::OmbrelPromotion_ShowMoreButton(); }, &promotionTarget, 2.0f, false, "showMore");
}
}  // namespace

void setScenePhotoTaker(ScenePhotoTaker taker) { g_photoTaker = taker; }

void demoClass::OmbrelPromotion_HideMoreButton() { callVoid(kAppActivity, "hideMore"); }
void demoClass::OmbrelPromotion_ShowMoreButton() { callVoid(kAppActivity, "showMore"); }

void demoClass::OmbrelPromotion_ShowHomeScreenPopup(bool show) {
    // The host has no flag argument for this; the bool picks one of two methods without
    // parameters.
    callVoid(kAppActivity, show ? "mainScreenTrue" : "mainScreenFalse");
}

void demoClass::ShowFullScreenAd() { callVoid(kOmbrelActivity, "showInterstitialAd"); }

void demoClass::showVideoAd(const std::string& rewardKey) {
    auto& store = zv::UserDefault::instance();
    // The key must be stored before the call, because hostcb::getReward reads "TempItem" to learn
    // what to unlock. With rewardKey "hat", the reward sets "hat" to true, and isItemUnlock("hat")
    // then returns true. A second request before the reward replaces the key.
    store.setStringForKey("TempItem", rewardKey);
    store.flush();
    callVoid(kOmbrelActivity, "showVideoAd");
}

bool demoClass::isItemUnlock(const std::string& key) { return zv::UserDefault::instance().getBoolForKey(key, false); }

void demoClass::Show_Banner() { callVoid(kAppActivity, "adshow"); }
void demoClass::Hide_Banner() { callVoid(kAppActivity, "adhide"); }
void demoClass::Hide_Small_Ad() { callVoid(kOmbrelActivity, "hideRectAd"); }
void demoClass::Show_Small_Ad() { callVoid(kOmbrelActivity, "showRectAd"); }
void demoClass::MoreAppBTNOnClickListener(bool) { callVoid(kAppActivity, "MoreAppBTNOnClickListenerF"); }

bool demoClass::isNewVersionOfAppInstalled() {
    const HostCall call{kAppActivity, "CheckInstalledAppVersion", "()Z", {}};
    report(call);
    // A missing method and a plain "no" both end as false.
    const bool installed = hostChannel().callBool(call).value_or(false);
    zv::log("CheckInstalledAppVersion==========%u", static_cast<unsigned>(installed));
    return installed;
}

// Returns nothing despite its name. The desktop host answers this method by running its quit
// function.
void demoClass::getInstance() { callVoid(kAppActivity, "getInstance"); }

// Sends the fixed name the photo is saved under and takes no photo itself, so the picture has to
// exist beforehand.
void demoClass::ShareImage() { callVoid(kAndroidJni, "SaveImageAndroidJNI", kStringToVoid, {"Image_Save.png"}); }

void demoClass::Open_Share_Sheet() {
    // Must come before ShareImage, which only passes on the file name.
    takeScenePhoto();
    ShareImage();
}

void demoClass::TakePhoto() { takeScenePhoto(); }

void demoClass::saveToGallry(const std::string& fileName) {
    callVoid(kAndroidJni, "SaveImageToGallery", kStringToVoid, {fileName});
}

// The switch is made on the host's surface view, again by choosing between two methods.
void demoClass::setMultiTouchOn(bool on) { callVoid(kGlSurfaceView, on ? "multitouchon" : "multitouchoff"); }

void demoClass::ShowAdColonyAd() { callVoid(kTovariActivity, "showAdColonyVideoAd"); }

// Asks the store, not the host: hostcb::isAdColonyAdAvailable sets the flag and
// hostcb::AdColonyVideoShown clears it. Before either has run, the answer is false unless an
// earlier run stored true.
bool demoClass::isValidForAdColonyAd() {
    return zv::UserDefault::instance().getBoolForKey("isAdColonyAdAvailable", false);
}

#include "bridge/NativeCallbacks.hpp"

#include <cmath>
#include <cstdlib>

#include "core/BuildSettings.hpp"
#include "core/Globals.hpp"
#include "engine/base/Log.hpp"
#include "engine/base/Trace.hpp"
#include "engine/events/EventDispatcher.hpp"
#include "engine/files/FileUtils.hpp"
#include "engine/scene/Director.hpp"
#include "engine/storage/UserDefault.hpp"

namespace {
constexpr float kLeastSqueeze = 0.25f;  // a screen 5.3 times as wide as tall
constexpr float kMostSqueeze = 2.0f;    // taller than wide (2:3)

void report(const char* method, std::vector<std::string> args = {}) {
    zv::Trace::instance().emit("callback", {{"method", method}, {"args", std::move(args)}});
}

void storeFlag(const char* key, bool value) {
    auto& store = zv::UserDefault::instance();
    store.setBoolForKey(key, value);
    store.flush();
}

const char* text(bool value) { return value ? "true" : "false"; }
}  // namespace

void showNativeMessageBox(const std::string& title, const std::string& message) {
    zv::log("MessageBox: %s: %s", title.c_str(), message.c_str());
    zv::Trace::instance().emit("messagebox", {{"title", title}, {"text", message}});
}

namespace hostcb {

float parseHostNumber(const std::string& value) { return std::strtof(value.c_str(), nullptr); }

void ScreenResolution(const std::string& scale, const std::string& second) {
    report("ScreenResolution", {scale, second});
    const float squeeze = parseHostNumber(scale);
    // 0 or a tiny value squeezes every later scene to nothing (a black screen), a negative one
    // mirrors it and a huge one blows it up; "nan" and "inf" wreck every layout. Screens from a
    // square to far wider than 21:9 give 1.33 down to about 0.4: outside a generous range the
    // squeeze stays as it is.
    if (std::isfinite(squeeze) && squeeze >= kLeastSqueeze && squeeze <= kMostSqueeze) viewScaleXValue = squeeze;
    else zv::log("ScreenResolution: '%s' is not a usable scale, kept %f", scale.c_str(), static_cast<double>(viewScaleXValue));
    // The edge inset and the background stretch follow the shape: edge controls keep their
    // distance to the visible edges, and backgrounds cover the window however narrow the squeeze.
    bgScaleXValue = backgroundStretchFor(viewScaleXValue);
    I5_Width = edgeInsetFor(viewScaleXValue);
    zv::log("Resolution = %f, %f", static_cast<double>(squeeze), static_cast<double>(parseHostNumber(second)));
}

void getReward() {
    report("getReward");
    auto& store = zv::UserDefault::instance();
    store.setBoolForKey(store.getStringForKey("TempItem", ""), true);
    store.flush();
}

void isRewardedVideoAdDisplayFromService(bool value) {
    report("isRewardedVideoAdDisplayFromService", {text(value)});
    storeFlag("IsRewardedVideoDisplayFromService", value);
}

void isAdLoadFirstTimeAtLevelFromService(bool value) {
    report("isAdLoadFirstTimeAtLevelFromService", {text(value)});
    storeFlag("isAdLoadFirstTimeAtLevelFromService", value);
}

void isMoreAppShowFromService(bool value) {
    report("isMoreAppShowFromService", {text(value)});
    ::isMoreAppShowFromService = value;
}

void isshowFullAdAtLevelScreenFromService(bool value) {
    report("isshowFullAdAtLevelScreenFromService", {text(value)});
    ::isshowFullAdAtLevelScreenFromService = value;
}

void getMorePath(const std::string& path) {
    report("getMorePath", {path});
    MoreAppPath = path;
    zv::log("MoreAppBTNImgPath : %s", path.c_str());
    zv::log("img Path 1");
}

// While the host has paused the view nothing of the game may act: the director stops updates and
// actions, the frame loop stops drawing, and the dispatcher hears no touch. Resuming gives back
// what a scene had set (a dispatcher switched off, a frame loop already stopped in the background).
namespace {
bool s_viewPaused = false;
bool s_dispatcherOnBeforePause = true;
bool s_drawingBeforePause = true;
}  // namespace

void PauseView() {
    report("PauseView");
    zv::Director* director = zv::Director::getInstance();
    if (!s_viewPaused) {
        s_viewPaused = true;
        s_dispatcherOnBeforePause = director->getEventDispatcher().isEnabled();
        s_drawingBeforePause = director->isAnimating();
    }
    director->pause();
    director->stopAnimation();
    director->getEventDispatcher().setEnabled(false);
}

void ResumeView() {
    report("ResumeView");
    zv::Director* director = zv::Director::getInstance();
    director->resume();
    if (!s_viewPaused) return;
    s_viewPaused = false;
    if (s_drawingBeforePause) director->startAnimation();
    director->getEventDispatcher().setEnabled(s_dispatcherOnBeforePause);
}

bool isSoundFIleExist(const std::string& path) {
    report("isSoundFIleExist", {path});
    return zv::FileUtils::instance().isFileExist(path);
}

void getMountFilePath(const std::string& directory) {
    report("getMountFilePath", {directory});
    // Only the mounted folder from now on: it is also the root a name falls back to, so nothing
    // is found in the package any more (absolute paths, such as the host's pictures, still are).
    auto& files = zv::FileUtils::instance();
    files.setAssetRoot(directory + "/Ombrel");
    files.setSearchPaths({directory + "/Ombrel"});
    storeFlag("isObbLoaded", true);
}

void isAdColonyAdAvailable() {
    report("isAdColonyAdAvailable");
    showNativeMessageBox("AdColony ad Available", "AdColony ad Available");
    storeFlag("isAdColonyAdAvailable", true);
}

void AdColonyVideoShown() {
    report("AdColonyVideoShown");
    showNativeMessageBox("AdColony Video Compelte", "AdColony Video Compelte");
    storeFlag("isAdColonyAdAvailable", false);
}

std::string GetAccessModifier() {
    report("GetAccessModifier");  // the key itself is never traced or logged
    return settings::kExtractorKey;
}

std::string getKeyValue() {
    report("getKeyValue");
    return settings::kExtractorKey;
}

void ignored(const char* method) { report(method); }

}  // namespace hostcb

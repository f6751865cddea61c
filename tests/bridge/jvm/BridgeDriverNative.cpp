// Test-only natives of the JVM driver: set the engine up, make one host call by name, and read
// back what the callbacks stored.
#include <jni.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "core/Globals.hpp"
#include "bridge/HostChannel.hpp"
#include "bridge/demoClass.hpp"
#include "engine/files/FileUtils.hpp"
#include "engine/scene/Director.hpp"
#include "engine/storage/UserDefault.hpp"

namespace {
// Written only by the "isNewVersionOfAppInstalled" operation of callHost and read back through
// global() as "lastBool". It keeps its value between calls, so until that operation has run it
// reads as "false".
bool g_lastBool = false;

// Copies the characters before releasing the JNI buffer, so the result stays valid after the
// native returns. GetStringUTFChars gives null when it fails; the result is then empty and there
// is nothing to release.
std::string str(JNIEnv* env, jstring s) {
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::string out(chars ? chars : "");
    if (chars) env->ReleaseStringUTFChars(s, chars);
    return out;
}

// %g keeps six significant digits and drops trailing zeros, so 1.0f becomes "1" and 0.1f becomes
// "0.1" instead of showing the float's rounding error. The longest results, such as
// "-3.40282e+38", fit the buffer easily.
std::string number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

const char* flag(bool v) { return v ? "true" : "false"; }
}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_org_prasko_test_BridgeDriver_setUp(JNIEnv* env, jclass, jstring data, jstring assets) {
    const std::string dataDir = str(env, data), assetDir = str(env, assets);
    zv::FileUtils::instance().setWritablePath(dataDir);
    zv::FileUtils::instance().setAssetRoot(assetDir);
    zv::FileUtils::instance().setSearchPaths({"Ombrel", "MP3"});
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before setUp goes on. An ofstream creates no directories: the Ombrel folder must
    // already exist under the asset root, or nothing is written and no error is raised.
    std::ofstream(assetDir + "/Ombrel/probe.txt") << "probe";
    zv::UserDefault::instance().reload();
}

// Takes "name" or "name:argument" in one string, looks the name up in a table and runs the entry
// with the argument. Answers don't come back from here; the test reads them afterwards through
// global(), storeBool() and the other getters.
JNIEXPORT void JNICALL Java_org_prasko_test_BridgeDriver_callHost(JNIEnv* env, jclass, jstring operation) {
    const std::string op = str(env, operation);
    // Only the first colon splits: "showVideoAd:a:b" gives the name "showVideoAd" and the argument
    // "a:b". Without a colon find() returns npos, so substr takes the whole text as the name and
    // the argument is empty.
    const std::string name = op.substr(0, op.find(':'));
    const std::string arg = op.find(':') == std::string::npos ? "" : op.substr(op.find(':') + 1);
    // Built once, on the first call; the lambdas capture nothing and get the argument afresh each
    // time. Entries that take a flag compare with exactly "true", so "True", "1" or a missing
    // argument all mean false. MoreAppBTNOnClickListener is the exception: it passes true whatever
    // the argument.
    static const std::map<std::string, std::function<void(const std::string&)>> kOperations = {
        {"OmbrelPromotion_HideMoreButton", [](auto&) { demoClass::OmbrelPromotion_HideMoreButton(); }},
        {"OmbrelPromotion_ShowMoreButton", [](auto&) { demoClass::OmbrelPromotion_ShowMoreButton(); }},
        {"OmbrelPromotion_ShowHomeScreenPopup", [](auto& a) { demoClass::OmbrelPromotion_ShowHomeScreenPopup(a == "true"); }},
        {"ShowFullScreenAd", [](auto&) { demoClass::ShowFullScreenAd(); }},
        {"showVideoAd", [](auto& a) { demoClass::showVideoAd(a); }},
        {"Show_Banner", [](auto&) { demoClass::Show_Banner(); }},
        {"Hide_Banner", [](auto&) { demoClass::Hide_Banner(); }},
        {"Hide_Small_Ad", [](auto&) { demoClass::Hide_Small_Ad(); }},
        {"Show_Small_Ad", [](auto&) { demoClass::Show_Small_Ad(); }},
        {"MoreAppBTNOnClickListener", [](auto&) { demoClass::MoreAppBTNOnClickListener(true); }},
        {"isNewVersionOfAppInstalled", [](auto&) { g_lastBool = demoClass::isNewVersionOfAppInstalled(); }},
        {"getInstance", [](auto&) { demoClass::getInstance(); }},
        {"ShareImage", [](auto&) { demoClass::ShareImage(); }},
        {"Open_Share_Sheet", [](auto&) { demoClass::Open_Share_Sheet(); }},
        {"TakePhoto", [](auto&) { demoClass::TakePhoto(); }},
        {"saveToGallry", [](auto& a) { demoClass::saveToGallry(a); }},
        {"setMultiTouchOn", [](auto& a) { demoClass::setMultiTouchOn(a == "true"); }},
        {"ShowAdColonyAd", [](auto&) { demoClass::ShowAdColonyAd(); }},
    };
    // An unknown name is skipped without a report to Java, so a misspelled operation in a test
    // looks like a call that had no effect.
    const auto it = kOperations.find(name);
    if (it != kOperations.end()) it->second(arg);
}

// One call through the host channel by class path, method and signature: 1 when it was made,
// 0 when the lookup failed; a "()Z" signature asks for a boolean (2 for an answer of true).
JNIEXPORT jint JNICALL Java_org_prasko_test_BridgeDriver_callRaw(JNIEnv* env, jclass, jstring cls, jstring method,
                                                                 jstring sig) {
    const HostCall call{str(env, cls), str(env, method), str(env, sig), {}};
    // The whole signature is compared, so a method that takes parameters and returns a boolean,
    // such as "(I)Z", goes to callVoid below and its answer isn't reported.
    if (call.signature == "()Z") {
        const std::optional<bool> answer = hostChannel().callBool(call);
        return answer ? (*answer ? 2 : 1) : 0;
    }
    return hostChannel().callVoid(call) ? 1 : 0;
}

// The false passed here is the default, so a key that was never stored and a stored false look the
// same to the test.
JNIEXPORT jboolean JNICALL Java_org_prasko_test_BridgeDriver_storeBool(JNIEnv* env, jclass, jstring key) {
    return zv::UserDefault::instance().getBoolForKey(str(env, key), false) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jstring JNICALL Java_org_prasko_test_BridgeDriver_storeString(JNIEnv* env, jclass, jstring key) {
    return env->NewStringUTF(zv::UserDefault::instance().getStringForKey(str(env, key), "").c_str());
}

// Floats go through number() and booleans through flag(), so the Java side compares plain text. A
// name outside this chain gives an empty string, just as an empty MoreAppPath does.
JNIEXPORT jstring JNICALL Java_org_prasko_test_BridgeDriver_global(JNIEnv* env, jclass, jstring name) {
    const std::string n = str(env, name);
    std::string value;
    if (n == "viewScaleXValue") value = number(viewScaleXValue);
    else if (n == "bgScaleXValue") value = number(bgScaleXValue);
    else if (n == "isMoreAppShowFromService") value = flag(isMoreAppShowFromService);
    else if (n == "isshowFullAdAtLevelScreenFromService") value = flag(isshowFullAdAtLevelScreenFromService);
    else if (n == "MoreAppPath") value = MoreAppPath;
    else if (n == "lastBool") value = flag(g_lastBool);
    return env->NewStringUTF(value.c_str());
}

JNIEXPORT jstring JNICALL Java_org_prasko_test_BridgeDriver_searchPaths(JNIEnv* env, jclass) {
    std::string joined;
    // The separator goes in front of an entry once something has been joined, so "a" and "b" give
    // "a;b" with no trailing ";", and an empty list gives "".
    for (const std::string& p : zv::FileUtils::instance().searchPaths()) joined += (joined.empty() ? "" : ";") + p;
    return env->NewStringUTF(joined.c_str());
}

JNIEXPORT jboolean JNICALL Java_org_prasko_test_BridgeDriver_directorPaused(JNIEnv*, jclass) {
    return zv::Director::getInstance()->isPaused() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_org_prasko_test_BridgeDriver_pendingJavaException(JNIEnv* env, jclass) {
    return env->ExceptionCheck();
}

}  // extern "C"

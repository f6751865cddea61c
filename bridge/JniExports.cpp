// The native methods of the host's bridge class and extractor class, exported under their JNI
// names. Each only converts the Java values and calls the plain callback.
#include <jni.h>

#include <string>

#include "bridge/NativeCallbacks.hpp"

namespace {
// Copies a Java string into a std::string. Null and a failed conversion both come out as empty
// text, so the callbacks can't tell these from a string that really is empty.
std::string toString(JNIEnv* env, jstring value) {
    if (!value) return {};
    const char* chars = env->GetStringUTFChars(value, nullptr);
    // A null result leaves a Java exception pending. It is cleared here because the callback still
    // runs afterwards, and few JNI calls are allowed while one is pending.
    if (!chars) {
        env->ExceptionClear();
        return {};
    }
    // The copy has to be made before the release, which ends the life of `chars`.
    std::string out(chars);
    env->ReleaseStringUTFChars(value, chars);
    return out;
}
}  // namespace

// Builds the exported name the Java VM searches for: package, class and method joined by
// underscores. Renaming the Java class or a method breaks the link unless the name here changes
// too. The macro fixes the return type to void, so exports that return a value are written out in
// full.
#define ZV_JNI(name) JNIEXPORT void JNICALL Java_com_fennick_prasko_jni_AndroidJNI_##name

extern "C" {

ZV_JNI(ScreenResolution)(JNIEnv* env, jclass, jstring scale, jstring second) {
    hostcb::ScreenResolution(toString(env, scale), toString(env, second));
}
ZV_JNI(getReward)(JNIEnv*, jclass) { hostcb::getReward(); }
ZV_JNI(isRewardedVideoAdDisplayFromService)(JNIEnv*, jclass, jboolean v) {
    // A jboolean is an 8-bit number, so the comparison makes a real bool of it; only the value 1
    // counts as true.
    hostcb::isRewardedVideoAdDisplayFromService(v == JNI_TRUE);
}
ZV_JNI(isAdLoadFirstTimeAtLevelFromService)(JNIEnv*, jclass, jboolean v) {
    hostcb::isAdLoadFirstTimeAtLevelFromService(v == JNI_TRUE);
}
ZV_JNI(isMoreAppShowFromService)(JNIEnv*, jclass, jboolean v) { hostcb::isMoreAppShowFromService(v == JNI_TRUE); }
ZV_JNI(isshowFullAdAtLevelScreenFromService)(JNIEnv*, jclass, jboolean v) {
    hostcb::isshowFullAdAtLevelScreenFromService(v == JNI_TRUE);
}
ZV_JNI(getMorePath)(JNIEnv* env, jclass, jstring path) { hostcb::getMorePath(toString(env, path)); }
ZV_JNI(PauseView)(JNIEnv*, jclass) { hostcb::PauseView(); }
ZV_JNI(ResumeView)(JNIEnv*, jclass) { hostcb::ResumeView(); }
JNIEXPORT jboolean JNICALL Java_com_fennick_prasko_jni_AndroidJNI_isSoundFIleExist(JNIEnv* env, jclass, jstring path) {
    return hostcb::isSoundFIleExist(toString(env, path)) ? JNI_TRUE : JNI_FALSE;
}
ZV_JNI(getMountFilePath)(JNIEnv* env, jclass, jstring dir) { hostcb::getMountFilePath(toString(env, dir)); }
ZV_JNI(isAdColonyAdAvailable)(JNIEnv*, jclass) { hostcb::isAdColonyAdAvailable(); }
ZV_JNI(AdColonyVideoShown)(JNIEnv*, jclass) { hostcb::AdColonyVideoShown(); }
JNIEXPORT jstring JNICALL Java_com_fennick_prasko_jni_AndroidJNI_GetAccessModifier(JNIEnv* env, jclass) {
    // The temporary std::string lives until the end of the full expression, so the pointer stays
    // valid while NewStringUTF copies the text into a Java string.
    return env->NewStringUTF(hostcb::GetAccessModifier().c_str());
}
// The Java arguments are dropped and only the method name reaches the trace. The parameter list
// still has to match the Java declaration, since the exported name doesn't encode it.
ZV_JNI(FullAdClosedCallback)(JNIEnv*, jclass, jboolean) { hostcb::ignored("FullAdClosedCallback"); }
ZV_JNI(ScaleMyView)(JNIEnv*, jclass, jstring) { hostcb::ignored("ScaleMyView"); }
ZV_JNI(getMoreAppImgPath)(JNIEnv*, jclass, jobjectArray, jobjectArray) { hostcb::ignored("getMoreAppImgPath"); }
ZV_JNI(getMoreAppBtnImgPath)(JNIEnv*, jclass, jobjectArray, jobjectArray) { hostcb::ignored("getMoreAppBtnImgPath"); }
ZV_JNI(getMoreAppExtras)(JNIEnv*, jclass, jintArray) { hostcb::ignored("getMoreAppExtras"); }
ZV_JNI(DeviceAPIVersionReturn)(JNIEnv*, jclass) { hostcb::ignored("DeviceAPIVersionReturn"); }
ZV_JNI(videoFailCallback)(JNIEnv*, jclass) { hostcb::ignored("videoFailCallback"); }
ZV_JNI(saveShareCallback)(JNIEnv*, jclass) { hostcb::ignored("saveShareCallback"); }

JNIEXPORT jstring JNICALL Java_org_prasko_lib_AsyncExtractor_getKeyValue(JNIEnv* env, jclass) {
    return env->NewStringUTF(hostcb::getKeyValue().c_str());
}

}  // extern "C"

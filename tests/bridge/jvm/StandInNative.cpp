// Test-only natives of the stand-in activity: start a run as the runner does (its trace and its
// seed), and look at what the glue drew and runs.
#include <jni.h>

#include <string>

#include "engine/base/Random.hpp"
#include "engine/base/Trace.hpp"
#include "engine/platform/android/AndroidGlue.hpp"
#include "engine/render/FrameCapture.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"

namespace {
std::string str(JNIEnv* env, jstring s) {
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::string out(chars ? chars : "");
    if (chars) env->ReleaseStringUTFChars(s, chars);
    return out;
}
}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_org_prasko_test_StandInActivity_prepare(JNIEnv* env, jclass, jstring traceFile) {
    zv::Trace& trace = zv::Trace::instance();
    trace.clear();
    trace.setKeepInMemory(false);
    trace.setClock([] { return zv::Director::getInstance()->getGameTime(); });
    trace.openFile(str(env, traceFile));
    zv::Random::seed(0x2026'1223ull);  // the runner's default seed
}

JNIEXPORT jboolean JNICALL Java_org_prasko_test_StandInActivity_saveFrame(JNIEnv* env, jclass, jstring path) {
    auto* surface = dynamic_cast<zv::SoftwareSurfaceRenderer*>(&zv::AndroidGlue::instance().surfaceRenderer());
    if (!surface || surface->frame().width <= 0) return JNI_FALSE;
    return zv::savePng(surface->frame(), str(env, path)) ? JNI_TRUE : JNI_FALSE;
}

// The class name of the running scene's layer, as the runner names it.
JNIEXPORT jstring JNICALL Java_org_prasko_test_StandInActivity_runningScene(JNIEnv* env, jclass) {
    zv::Scene* scene = zv::Director::getInstance()->getRunningScene();
    if (scene && scene->isTransition() && scene->getInScene()) scene = scene->getInScene();
    std::string name;
    if (scene) name = scene->getChildren().empty() ? scene->typeName() : scene->getChildren().front()->typeName();
    return env->NewStringUTF(name.c_str());
}

JNIEXPORT void JNICALL Java_org_prasko_test_StandInActivity_finish(JNIEnv*, jclass) { zv::Trace::instance().closeFile(); }

}  // extern "C"

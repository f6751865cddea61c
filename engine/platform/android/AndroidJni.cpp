// The native methods of the host's GL renderer and GL view classes, exported under their JNI
// names. Each converts the Java values and calls the glue; the glue decides what runs when.
#include <jni.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/Application.hpp"
#include "engine/platform/android/AndroidGlue.hpp"
#include "engine/platform/android/AndroidLog.hpp"

#if defined(__ANDROID__)
#include <android/log.h>

#include "engine/base/Log.hpp"
#endif
#if defined(ZV_ANDROID_GPU)
#include <memory>

#include "engine/platform/android/GlSurfaceRenderer.hpp"
#elif defined(ZV_GLES_FRAME_SINK)
#include <memory>

#include "engine/platform/android/GlesFrameSink.hpp"
#endif

namespace {
zv::AndroidGlue& glue() { return zv::AndroidGlue::instance(); }

// A null reference or a failed conversion gives an empty string, which leaves the matching folder
// as it was when the paths are applied. The bytes are JNI's modified UTF-8, which differs from
// plain UTF-8 for U+0000 and for characters beyond U+FFFF.
std::string toString(JNIEnv* env, jstring value) {
    if (!value) return {};
    const char* chars = env->GetStringUTFChars(value, nullptr);
    if (!chars) {
        // The failed call left a Java exception pending, and most JNI calls are not allowed until
        // it is cleared, such as the conversion of the next string.
        env->ExceptionClear();
        return {};
    }
    std::string out(chars);
    env->ReleaseStringUTFChars(value, chars);
    return out;
}

// The pointers of one event; arrays of different lengths give the common part.
std::vector<zv::TouchPoint> points(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys) {
    std::vector<zv::TouchPoint> out;
    if (!ids || !xs || !ys) return out;
    // With 3 ids, 3 xs and 2 ys, n is 2, so the region copies below stay inside each array.
    const jsize n = std::min({env->GetArrayLength(ids), env->GetArrayLength(xs), env->GetArrayLength(ys)});
    std::vector<jint> id(static_cast<size_t>(n));
    std::vector<jfloat> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
    env->GetIntArrayRegion(ids, 0, n, id.data());
    env->GetFloatArrayRegion(xs, 0, n, x.data());
    env->GetFloatArrayRegion(ys, 0, n, y.data());
    // A failed copy would leave zeros that look like real positions, so the whole event is dropped
    // and nothing is queued.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return {};
    }
    for (jsize i = 0; i < n; ++i) out.push_back({id[static_cast<size_t>(i)], x[static_cast<size_t>(i)], y[static_cast<size_t>(i)]});
    return out;
}
}  // namespace

namespace zv {
void routeLogToAndroid() {
#if defined(__ANDROID__)
    setLogToStderr(false);  // nobody reads an app's stderr
    // The line is written as plain text, so a percent sign in it is not read as a format.
    setLogSink([](const std::string& line) { __android_log_write(ANDROID_LOG_INFO, "Zorvelle", line.c_str()); });
#endif
}
}  // namespace zv

// The runtime finds these functions by name: package, class and method must match the Java side
// exactly, or the first call throws UnsatisfiedLinkError.
#define ZV_RENDERER(name) Java_org_prasko_lib_PraskoRenderer_##name
#define ZV_VIEW(name) Java_org_prasko_lib_PraskoGLSurfaceView_##name

extern "C" {

// {red, green, blue, alpha, depth, stencil, samples}: what the EGL config should offer.
JNIEXPORT jintArray JNICALL ZV_RENDERER(nativeContextAttributes)(JNIEnv* env, jclass) {
    const zv::GLContextAttrs a = zv::Application::getGLContextAttrs();
    const jint values[] = {a.redBits, a.greenBits, a.blueBits, a.alphaBits, a.depthBits, a.stencilBits, a.multisamplingCount};
    jintArray out = env->NewIntArray(7);
    // A null array means an exception is already pending; Java throws it once this returns.
    if (out) env->SetIntArrayRegion(out, 0, 7, values);
    return out;
}

JNIEXPORT void JNICALL ZV_RENDERER(nativeSetPaths)(JNIEnv* env, jclass, jstring assets, jstring writable) {
    glue().setPaths(toString(env, assets), toString(env, writable));
}
JNIEXPORT void JNICALL ZV_RENDERER(nativeSurfaceCreated)(JNIEnv*, jclass, jint width, jint height) {
#if defined(ZV_ANDROID_GPU)
    // The GPU backend draws the surface (and follows a new context).
    static const bool kOnTheSurface = [] {
        // Runs at the first surface only and before the glue's surfaceCreated, which sizes the
        // renderer and may launch the game. Later surfaces keep this renderer and reach it through
        // newContext.
        glue().setSurfaceRenderer(std::make_unique<zv::GlSurfaceRenderer>());
        return true;
    }();
    (void)kOnTheSurface;
#elif defined(ZV_GLES_FRAME_SINK)
    // The software renderer's pictures go onto the GL surface (the sink follows a new context).
    static const bool kOnTheSurface = [] {
        auto sink = std::make_shared<zv::GlesFrameSink>();
        // Both callbacks share one sink, so the news of a new context reaches the object that
        // draws.
        glue().setSurfaceRenderer(std::make_unique<zv::SoftwareSurfaceRenderer>(
            [sink](const zv::Framebuffer& frame) { sink->present(frame); }, [sink] { sink->newContext(); }));
        return true;
    }();
    (void)kOnTheSurface;
#endif
    glue().surfaceCreated(width, height);
}
JNIEXPORT void JNICALL ZV_RENDERER(nativeSurfaceChanged)(JNIEnv*, jclass, jint width, jint height) {
    glue().surfaceChanged(width, height);
}
// The pacer subtracts successive times, so they must come from one clock. At the default interval
// of 16,666,667 ns, a frame 33,333,334 ns after the last owes two steps.
JNIEXPORT void JNICALL ZV_RENDERER(nativeDrawFrame)(JNIEnv*, jclass, jlong frameTimeNanos) {
    glue().drawFrame(frameTimeNanos);
}
JNIEXPORT void JNICALL ZV_RENDERER(nativePause)(JNIEnv*, jclass) { glue().pause(); }
JNIEXPORT void JNICALL ZV_RENDERER(nativeResume)(JNIEnv*, jclass) { glue().resume(); }
JNIEXPORT void JNICALL ZV_RENDERER(nativeLowMemory)(JNIEnv*, jclass) { glue().lowMemory(); }

// Positions stay in surface pixels here. On a 1920x1080 surface with a 1024x768 design, (480, 270)
// later becomes (256, 576).
JNIEXPORT void JNICALL ZV_VIEW(nativeTouchesBegan)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    glue().touchesBegan({id, x, y});
}
JNIEXPORT void JNICALL ZV_VIEW(nativeTouchesMoved)(JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
    glue().touchesMoved(points(env, ids, xs, ys));
}
JNIEXPORT void JNICALL ZV_VIEW(nativeTouchesEnded)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    glue().touchesEnded({id, x, y});
}
JNIEXPORT void JNICALL ZV_VIEW(nativeTouchesCancelled)(JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys) {
    glue().touchesCancelled(points(env, ids, xs, ys));
}
// True means taken, not yet handled: the press waits for the next frame's input phase, and a
// repeat is dropped there.
JNIEXPORT jboolean JNICALL ZV_VIEW(nativeKeyDown)(JNIEnv*, jclass, jint keyCode) {
    return glue().keyDown(keyCode) ? JNI_TRUE : JNI_FALSE;
}
JNIEXPORT jboolean JNICALL ZV_VIEW(nativeKeyUp)(JNIEnv*, jclass, jint keyCode) {
    return glue().keyUp(keyCode) ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"

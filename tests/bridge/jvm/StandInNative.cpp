// Test-only natives of the stand-in activity: start a run as the runner does (its trace and its
// seed), and look at what the glue drew and runs.
#include <jni.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Random.hpp"
#include "engine/base/Trace.hpp"
#include "engine/platform/android/AndroidGlue.hpp"
#include "engine/render/FrameCapture.hpp"
#include "engine/scene/Director.hpp"
#include "engine/scene/Scene.hpp"

#if defined(ZV_HAVE_GL)
#include <GLES2/gl2.h>

#include <memory>

#include "engine/base/Log.hpp"
#include "engine/platform/android/GlSurfaceRenderer.hpp"
#include "engine/render/gl/GlContext.hpp"
#endif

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

#if defined(ZV_HAVE_GL)
namespace {
// The GPU mode's surface: a context without a window and a framebuffer object of the surface's
// size standing in for the window (row 0 at the bottom, as a window's).
struct GpuSurface {
    std::unique_ptr<zv::gl::GlContext> context;
    GLuint fbo = 0, colour = 0;
    int width = 0, height = 0;
};
GpuSurface* g_gpu = nullptr;

zv::Framebuffer readSurface() {
    zv::Framebuffer frame(g_gpu->width, g_gpu->height);
    std::vector<uint8_t> bottomUp(frame.pixels.size());
    glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    const size_t row = static_cast<size_t>(frame.width) * 4;
    for (int y = 0; y < frame.height; ++y)
        std::copy_n(bottomUp.data() + static_cast<size_t>(frame.height - 1 - y) * row, row, frame.pixels.data() + y * row);
    return frame;
}
}  // namespace
#endif

// On the GL thread, before the surface: the GPU backend draws it from now on; false where no
// GL ES 2.0 context can be made (or this build has no GPU backend).
JNIEXPORT jboolean JNICALL Java_org_prasko_test_StandInActivity_useGpu(JNIEnv*, jclass, jint width, jint height) {
#if defined(ZV_HAVE_GL)
    std::string why;
    std::unique_ptr<zv::gl::GlContext> context = zv::gl::GlContext::createHeadless(&why);
    if (!context) {
        zv::log("STAND-IN: no GL context: %s", why.c_str());
        return JNI_FALSE;
    }
    g_gpu = new GpuSurface{std::move(context), 0, 0, width, height};  // lives as long as the process
    glGenTextures(1, &g_gpu->colour);
    glBindTexture(GL_TEXTURE_2D, g_gpu->colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &g_gpu->fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, g_gpu->fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g_gpu->colour, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return JNI_FALSE;
    auto renderer = std::make_unique<zv::GlSurfaceRenderer>();
    if (!renderer->ready()) return JNI_FALSE;
    zv::AndroidGlue::instance().setSurfaceRenderer(std::move(renderer));
    return JNI_TRUE;
#else
    (void)width;
    (void)height;
    return JNI_FALSE;
#endif
}

JNIEXPORT jboolean JNICALL Java_org_prasko_test_StandInActivity_saveFrame(JNIEnv* env, jclass, jstring path) {
#if defined(ZV_HAVE_GL)
    if (g_gpu) return zv::savePng(readSurface(), str(env, path)) ? JNI_TRUE : JNI_FALSE;
#endif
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

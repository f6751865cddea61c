/*
 * Opens an OpenGL ES 2 context with no window and closes it again. createHeadless tries two
 * displays in turn, surfaceless first, and takes each through the same steps: initialize, choose a
 * config, create the context, make it current. A step that fails undoes what that display had
 * built, adds its reason to a list and moves on to the next. Only a context already current is
 * handed to a GlContext, whose destructor then owns the teardown.
 */
#include "engine/render/gl/GlContext.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>

#include "engine/base/Log.hpp"

namespace zv::gl {

namespace {

// Matches whole names in a space-separated list. A plain substring search would find EGL_KHR_image
// inside EGL_KHR_image_base; here the character after the match is '_', so the search goes on
// behind it.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

EGLDisplay surfacelessDisplay() {
    // Asked without a display, this gives the client extensions; it is null where EGL has none to
    // report, which hasExtension takes as not found.
    const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(client, "EGL_MESA_platform_surfaceless")) return EGL_NO_DISPLAY;
    // An extension function, so it has to be looked up at run time rather than linked.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return EGL_NO_DISPLAY;
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

void say(std::string* why, const std::string& text) {
    if (why) *why = text;
}

}  // namespace

std::unique_ptr<GlContext> GlContext::createHeadless(std::string* why) {
    // The surfaceless platform needs no window system at all; the default display may.
    struct Candidate {
        EGLDisplay display;
        const char* platform;
    };
    // The default display is left open here and asked for in the loop, only once the surfaceless
    // one has failed.
    Candidate candidates[2] = {{surfacelessDisplay(), "surfaceless"}, {EGL_NO_DISPLAY, "default"}};
    std::string reasons;
    for (int i = 0; i < 2; ++i) {
        EGLDisplay display = i == 0 ? candidates[0].display : eglGetDisplay(EGL_DEFAULT_DISPLAY);
        const char* platform = candidates[i].platform;
        if (display == EGL_NO_DISPLAY) {
            // Reasons are joined with "; ", as in "surfaceless: no display; default: eglInitialize
            // failed".
            reasons += std::string(reasons.empty() ? "" : "; ") + platform + ": no display";
            continue;
        }
        EGLint major = 0, minor = 0;
        if (!eglInitialize(display, &major, &minor)) {
            reasons += std::string(reasons.empty() ? "" : "; ") + platform + ": eglInitialize failed";
            continue;
        }
        const bool surfaceless = hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
        // The colour sizes are minimums. The surface type is spelled out even when it is 0,
        // because EGL would otherwise ask for window support, which a surfaceless display may not
        // offer.
        const EGLint configAttributes[] = {EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                           EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                           EGL_SURFACE_TYPE, surfaceless ? 0 : EGL_PBUFFER_BIT, EGL_NONE};
        EGLConfig config = nullptr;
        EGLint count = 0;
        // The API is bound before eglCreateContext, which makes a context for whichever API is
        // bound on this thread.
        if (!eglBindAPI(EGL_OPENGL_ES_API) || !eglChooseConfig(display, configAttributes, &config, 1, &count) ||
            count < 1) {
            eglTerminate(display);
            reasons += std::string(reasons.empty() ? "" : "; ") + platform + ": no OpenGL ES 2 config";
            continue;
        }
        const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
        if (context == EGL_NO_CONTEXT) {
            eglTerminate(display);
            reasons += std::string(reasons.empty() ? "" : "; ") + platform + ": no OpenGL ES 2 context";
            continue;
        }
        // Without the surfaceless extension a context needs some surface to become current. One
        // pixel is enough, as drawing goes to framebuffer objects.
        EGLSurface surface = EGL_NO_SURFACE;
        if (!surfaceless) {
            const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
            surface = eglCreatePbufferSurface(display, config, pbufferAttributes);
        }
        if ((!surfaceless && surface == EGL_NO_SURFACE) || !eglMakeCurrent(display, surface, surface, context)) {
            if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
            eglDestroyContext(display, context);
            eglTerminate(display);
            reasons += std::string(reasons.empty() ? "" : "; ") + platform + ": cannot make the context current";
            continue;
        }
        // From here on the destructor releases the display, context and surface; the failures
        // above had to do so by hand.
        std::unique_ptr<GlContext> result(new GlContext());
        result->m_display = display;
        result->m_context = context;
        result->m_surface = surface;
        result->m_platform = platform;
        // glGetString answers only with a context current, so this comes after eglMakeCurrent; a
        // null answer is shown as "?".
        const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        result->m_description = std::string(renderer ? renderer : "?") + ", " + (version ? version : "?");
        return result;
    }
    // Reached only when both displays failed; on success `why` is left untouched.
    say(why, reasons);
    log("GL: no headless context: %s", reasons.c_str());
    return nullptr;
}

GlContext::~GlContext() {
    if (!m_display) return;
    // Unbound first, since EGL puts off destroying a context or surface that is still current. The
    // display goes last because the other calls need it.
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_surface) eglDestroySurface(m_display, m_surface);
    eglDestroyContext(m_display, m_context);
    eglTerminate(m_display);
}

bool GlContext::makeCurrent() {
    return eglMakeCurrent(m_display, m_surface ? m_surface : EGL_NO_SURFACE, m_surface ? m_surface : EGL_NO_SURFACE,
                          m_context) == EGL_TRUE;
}

}  // namespace zv::gl

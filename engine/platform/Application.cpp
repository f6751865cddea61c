/*
 * Keeps a process-wide pointer to the application constructed last, and the requested context
 * attributes, which outlive it.
 */
#include "engine/platform/Application.hpp"

namespace zv {

namespace {
Application* g_application = nullptr;
GLContextAttrs g_attrs;
}  // namespace

Application::Application() { g_application = this; }

Application::~Application() {
    // If a later application has taken over the pointer, destroying this one must leave it.
    if (g_application == this) g_application = nullptr;
}

Application* Application::getInstance() { return g_application; }

void Application::setGLContextAttrs(const GLContextAttrs& attrs) { g_attrs = attrs; }

GLContextAttrs Application::getGLContextAttrs() { return g_attrs; }

}  // namespace zv

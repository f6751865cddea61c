/*
 * Connects the engine's glue to the host callbacks: a surface size becomes the scale text a Java
 * host would send and goes through hostcb::ScreenResolution.
 */
#include "bridge/AndroidStart.hpp"

#include <cstdio>

#include "bridge/NativeCallbacks.hpp"
#include "engine/platform/Application.hpp"
#include "engine/platform/android/AndroidGlue.hpp"
#include "engine/platform/android/AndroidLog.hpp"

void reportScreenShape(int widthPixels, int heightPixels) {
    if (widthPixels <= 0 || heightPixels <= 0) return;
    const double aspect = static_cast<double>(widthPixels) / heightPixels;
    char scale[32];
    // A 1920 × 1080 surface has aspect 1.778, so the text is 1.333 / 1.778 = "0.75".
    std::snprintf(scale, sizeof scale, "%g", (4.0 / 3.0) / aspect);
    hostcb::ScreenResolution(scale, "1.0");
}

void startAndroidGlue() {
    zv::routeLogToAndroid();
    zv::AndroidGlue& glue = zv::AndroidGlue::instance();
    glue.setScreenShapeListener(reportScreenShape);
    // An application already adopted is kept.
    if (!glue.application()) glue.adopt(zv::createAndroidApplication());
}

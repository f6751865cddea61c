#pragma once
// What loading the library into the app's Java VM sets up besides the host channel.

/// Gives the engine's Android glue the one application object, sends the log to the system log
/// and lets every new surface size report the screen's shape, as the host does.
void startAndroidGlue();

/// The host's screen report for a surface of `widthPixels` × `heightPixels`: the squeeze of the
/// 4:3 design onto the surface's shape (4:3 over W:H), the same report the desktop runner makes.
void reportScreenShape(int widthPixels, int heightPixels);

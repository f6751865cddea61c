#pragma once
// The engine's log lines on a device: into the system log (logcat), where developers read them.

namespace zv {

/// From now on every log line goes to the system log under the tag "Zorvelle" instead of stderr;
/// does nothing off Android.
void routeLogToAndroid();

}  // namespace zv

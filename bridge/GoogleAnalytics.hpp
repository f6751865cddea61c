#pragma once
// The analytics hook: where an analytics service would be attached. Does nothing but report the
// screens to the trace.
#include <string>

class GoogleAnalytics {
public:
    static void setTrackUncaughtExceptions(bool) {}
    static void setDispatchInterval(int) {}
    static void setTrackerWithTrackingId(const std::string&) {}
    static void setCustomDimension(int, const std::string&) {}
    /// Reports `screen` {name} to the trace.
    static void sendScreen(const std::string& name);
    static void sendEvent(const std::string&, const std::string&, const std::string&, long) {}
};

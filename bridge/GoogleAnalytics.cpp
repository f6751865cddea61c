/*
 * Turns a screen report into one trace event carrying its name.
 */
#include "bridge/GoogleAnalytics.hpp"

#include "engine/base/Trace.hpp"

void GoogleAnalytics::sendScreen(const std::string& name) { zv::Trace::instance().emit("screen", {{"name", name}}); }

/*
 * Answers host calls in-process: a video request schedules the reward callback, and getInstance
 * ends the run.
 */
#include "bridge/DesktopHost.hpp"

#include "bridge/NativeCallbacks.hpp"

DesktopHost::DesktopHost(DesktopHostOptions options, std::function<void(float, std::function<void()>)> runLater,
                         std::function<void()> quit)
    : m_options(options), m_runLater(std::move(runLater)), m_quit(std::move(quit)) {}

bool DesktopHost::callVoid(const HostCall& call) {
    if (call.method == "showVideoAd" && m_options.videoRewardSeconds && m_runLater) {
        m_runLater(*m_options.videoRewardSeconds, [] { hostcb::getReward(); });
    } else if (call.method == "getInstance" && m_quit) {
        m_quit();
    }
    // Unknown methods also count as found, so a caller can't tell them from handled ones; an empty
    // m_runLater or m_quit just means no effect.
    return true;
}

std::optional<bool> DesktopHost::callBool(const HostCall& call) {
    if (call.method == "CheckInstalledAppVersion") return m_options.newVersionInstalled;
    return false;
}

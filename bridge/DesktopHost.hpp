#pragma once
// Stands in for the Java host on the desktop and headless: answers calls the way a host would,
// so that the game's host-driven paths (rewarded videos, version check, leaving) can be played.
#include <functional>
#include <optional>

#include "bridge/HostChannel.hpp"

struct DesktopHostOptions {
    std::optional<float> videoRewardSeconds = 2.0f;  ///< Delay of getReward after showVideoAd; none = never.
    bool newVersionInstalled = false;                ///< Answer of CheckInstalledAppVersion.
};

class DesktopHost final : public HostChannel {
public:
    /// `runLater(delay, fn)` runs fn after `delay` game seconds; `quit()` ends the run.
    DesktopHost(DesktopHostOptions options, std::function<void(float, std::function<void()>)> runLater,
                std::function<void()> quit);
    bool callVoid(const HostCall& call) override;
    std::optional<bool> callBool(const HostCall& call) override;

private:
    DesktopHostOptions m_options;
    std::function<void(float, std::function<void()>)> m_runLater;
    std::function<void()> m_quit;
};

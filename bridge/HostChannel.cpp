#include "bridge/HostChannel.hpp"

namespace {
// Answers every call as "method not found": the game then behaves as with a bare host.
class AbsentHost final : public HostChannel {
public:
    bool callVoid(const HostCall&) override { return false; }
    std::optional<bool> callBool(const HostCall&) override { return std::nullopt; }
};

std::unique_ptr<HostChannel>& current() {
    static std::unique_ptr<HostChannel> channel = std::make_unique<AbsentHost>();
    return channel;
}
}  // namespace

HostChannel& hostChannel() { return *current(); }

void setHostChannel(std::unique_ptr<HostChannel> channel) {
    current() = channel ? std::move(channel) : std::make_unique<AbsentHost>();
}

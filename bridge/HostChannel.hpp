#pragma once
// The one way from the game to the Java host: static method calls by class path, method name and
// JNI signature. Over JNI when a Java VM is present, to the desktop stand-in otherwise.
#include <memory>
#include <optional>
#include <string>
#include <vector>

/// One static call into the host.
struct HostCall {
    std::string classPath;               ///< e.g. "org/prasko/cpp/AppActivity"
    std::string method;                  ///< e.g. "hideMore"
    std::string signature;               ///< e.g. "()V", "(Ljava/lang/String;)V", "()Z"
    std::vector<std::string> args;       ///< UTF-8 text arguments (at most one is used)
};

class HostChannel {
public:
    virtual ~HostChannel() = default;
    /// Calls a static void method; false when the class or method cannot be found.
    virtual bool callVoid(const HostCall& call) = 0;
    /// Calls a static boolean method; nothing when the class or method cannot be found.
    virtual std::optional<bool> callBool(const HostCall& call) = 0;
};

/// The channel the bridge uses now (the desktop stand-in until one is installed).
HostChannel& hostChannel();
/// Installs `channel` (takes ownership); null restores a channel that finds nothing.
void setHostChannel(std::unique_ptr<HostChannel> channel);

#pragma once
// Host calls through JNI, on the Java VM that loaded the library.
#include "bridge/HostChannel.hpp"

struct JavaVM_;  // the VM handle, from jni.h

/// True when the library was loaded by a Java VM (JNI_OnLoad ran).
bool hasJavaVm();

/// Looks the static method up on every call; a failed lookup clears the pending Java exception
/// and does nothing. Local references (class, strings) are released after each call.
class JniHostChannel final : public HostChannel {
public:
    bool callVoid(const HostCall& call) override;
    std::optional<bool> callBool(const HostCall& call) override;
};

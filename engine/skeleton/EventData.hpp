#pragma once
// Named animation events: the declaration and one firing.
#include <string>

namespace zv::skeleton {

/// An event declared by the skeleton, with the default values its keys inherit.
struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
    std::string audioPath;
    float volume = 1.0f;
    float balance = 0.0f;
};

/// An event key of an animation.
struct Event {
    const EventData* data = nullptr;  ///< Borrowed from the skeleton data.
    float time = 0.0f;                ///< Animation seconds.
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
    float volume = 1.0f;
    float balance = 0.0f;
};

}  // namespace zv::skeleton

#pragma once
// A stand-in for a screen whose play is not built yet: its background picture and its name, so
// that every way through the game leads somewhere a person can see.
#include <string>

#include "engine/scene/Layer.hpp"

class PlaceholderScreen : public zv::Layer {
public:
    bool initWithBackground(const std::string& backgroundFile, const std::string& title);
};

/// Declares a placeholder screen class `Name` showing `background`.
#define ZV_PLACEHOLDER_SCREEN(Name, background)                                   \
    class Name : public PlaceholderScreen {                                      \
    public:                                                                      \
        static zv::Scene* createScene() { return createSceneWithLayer<Name>(); } \
        bool init() { return initWithBackground(background, #Name); }           \
        const char* typeName() const override { return #Name; }                  \
    }

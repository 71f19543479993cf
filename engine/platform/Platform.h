#pragma once
// Per-engine access to the data directory, the settings and the preferences store
// (engine.Service<Platform>()). Made on first use from the default data directory.
#include <filesystem>
#include <memory>

#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"

namespace engine {

class Engine;

class Platform {
public:
    Platform();
    explicit Platform(Engine&) : Platform() {}

    // Points everything at another data directory (tests, a second profile).
    void UseDataDirectory(const std::filesystem::path& dir);

    const std::filesystem::path& dataDirectory() const { return dataDir_; }
    const Settings& settings() const { return settings_; }
    Settings& mutableSettings() { return settings_; }
    Preferences& preferences() { return *preferences_; }

private:
    std::filesystem::path dataDir_;
    Settings settings_;
    std::unique_ptr<Preferences> preferences_;
};

}  // namespace engine

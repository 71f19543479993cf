/*
 * Switches to a data directory, making sure it exists before the settings and preferences are read
 * from inside it.
 */
#include "engine/platform/Platform.h"

#include "engine/platform/DataDirectory.h"

namespace engine {

Platform::Platform() { UseDataDirectory(DataDirectory::Default()); }

void Platform::UseDataDirectory(const std::filesystem::path& dir) {
    dataDir_ = dir;
    DataDirectory::Ensure(dir);
    settings_ = Settings::Load(dir);
    preferences_ = std::make_unique<Preferences>(dir / "preferences.json");
}

}  // namespace engine

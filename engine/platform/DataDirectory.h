#pragma once
// The per-user writable folder: WARDSIM_DATA_DIR when set, else $XDG_DATA_HOME/wardsim,
// else ~/.local/share/wardsim.
#include <filesystem>

namespace engine {

class DataDirectory {
public:
    static std::filesystem::path Default();
    // Creates the folder if needed; logs and returns false when it cannot.
    static bool Ensure(const std::filesystem::path& dir);
};

}  // namespace engine

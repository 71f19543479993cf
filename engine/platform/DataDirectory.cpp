/*
 * Chooses the per-user data folder from the environment and creates it on request.
 */
#include "engine/platform/DataDirectory.h"

#include <cstdlib>

#include "engine/platform/Log.h"

namespace engine {

// The first variable that is set and not empty wins; with none of them, the folder lies under the
// current working directory.
std::filesystem::path DataDirectory::Default() {
    if (const char* d = std::getenv("WARDSIM_DATA_DIR"); d && *d) return d;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "wardsim";
    if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".local/share/wardsim";
    return std::filesystem::current_path() / "wardsim-data";
}

bool DataDirectory::Ensure(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        Log::Error("cannot create data directory {}: {}", dir.string(), ec.message());
        return false;
    }
    return true;
}

}  // namespace engine

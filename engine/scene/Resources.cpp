/*
 * Finds text files under a root folder by trying a list of extensions, and reads them whole; a
 * miss comes back as an empty optional.
 */
#include "engine/scene/Resources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#ifndef WARDSIM_DEFAULT_CONTENT_DIR
#define WARDSIM_DEFAULT_CONTENT_DIR "content"
#endif

namespace engine {

Resources::Resources() {
    const char* env = std::getenv("WARDSIM_CONTENT_DIR");
    // A variable that is set but empty counts as unset.
    root_ = env && *env ? env : WARDSIM_DEFAULT_CONTENT_DIR;
}

std::optional<std::filesystem::path> Resources::Locate(std::string_view path) const {
    // Paths are relative to the content folder and may not climb out of it.
    std::filesystem::path rel(path);
    if (rel.is_absolute()) return std::nullopt;
    for (auto& part : rel)
        if (part == "..") return std::nullopt;
    std::error_code ec;
    // The first hit wins: with both a.xml and a.json present, "a" gives a.xml. A full name such as
    // "a.json" is reached through the empty last entry.
    for (const char* ext : {".xml", ".scxml", ".json", ".txt", ""}) {
        std::filesystem::path p = root_ / (std::string(path) + ext);
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) const {
    auto p = Locate(path);
    if (!p) return std::nullopt;
    std::ifstream in(*p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace engine

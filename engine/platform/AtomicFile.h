#pragma once
// Replaces a file whole or not at all: write a temporary file in the same folder, flush it to
// disk, rename it over the old one, then flush the folder. A crash at any point leaves either
// the old file or the new one.
#include <filesystem>
#include <functional>
#include <string_view>

namespace engine {

class AtomicFile {
public:
    // False (and a log line) when any step fails; the old file is then untouched.
    static bool Write(const std::filesystem::path& path, std::string_view bytes);
    // Test hook: called after the temporary file is on disk and before the rename.
    static std::function<void(const std::filesystem::path& temp)> beforeRename;
};

}  // namespace engine

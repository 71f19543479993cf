#pragma once
// Text resources by extensionless path under the content folder:
// "XML/NS1A_Quiz" is content/XML/NS1A_Quiz.xml. The folder is WARDSIM_CONTENT_DIR when set.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
public:
    Resources();
    explicit Resources(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& Root() const { return root_; }
    void SetRoot(std::filesystem::path root) { root_ = std::move(root); }
    // The file for `path`: tries .xml, .scxml, .json, .txt and then the path as given.
    std::optional<std::filesystem::path> Locate(std::string_view path) const;
    // Nothing when the resource does not exist or cannot be read (no log line: callers decide).
    std::optional<std::string> LoadText(std::string_view path) const;

private:
    std::filesystem::path root_;
};

}  // namespace engine

#pragma once
// A fresh folder under the system temp dir, removed with its contents at the end of the test.
#include <filesystem>
#include <string>

namespace wardtest {

class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    void Write(const std::string& name, const std::string& text) const;
    std::string Read(const std::string& name) const;

private:
    std::filesystem::path path_;
};

}  // namespace wardtest

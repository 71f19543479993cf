#pragma once
// Texts and integers by key, kept in one JSON file ("preferences.json" in the data directory).
// Changes stay in memory until Flush(), which replaces the file atomically. Reading a key as
// the wrong type is a log line and yields the default, as a missing key does.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace engine {

class Preferences {
public:
    explicit Preferences(std::filesystem::path file);

    bool HasKey(const std::string& key) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    int GetInt(const std::string& key, int fallback = 0) const;
    void SetString(const std::string& key, std::string value);
    void SetInt(const std::string& key, int value);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes the file; false when it could not (the values stay in memory).
    bool Flush();

    const std::filesystem::path& File() const { return file_; }

private:
    void Load();

    std::filesystem::path file_;
    std::map<std::string, std::variant<std::string, int>> values_;
    bool dirty_ = false;
};

}  // namespace engine

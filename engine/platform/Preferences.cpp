/*
 * Reads one JSON object into a map at construction and serves lookups from that map, not from
 * disk. Setters and deletions touch the map alone; Flush rebuilds the whole document from it. An
 * entry that Load skipped is therefore gone from the file after the next successful Flush.
 */
#include "engine/platform/Preferences.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/AtomicFile.h"
#include "engine/platform/Log.h"

namespace engine {

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) { Load(); }

void Preferences::Load() {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    std::ifstream in(file_, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    // Exceptions are off for this parse, so an empty or cut-off file comes back as discarded and
    // takes the same path as a top-level array.
    nlohmann::json doc = nlohmann::json::parse(ss.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        // Kept aside, not deleted, so the student's data can still be recovered by hand.
        std::filesystem::path aside = file_;
        aside += ".damaged";
        std::filesystem::rename(file_, aside, ec);
        Log::Error("preferences file {} is not a JSON object; moved to {} and starting empty", file_.string(), aside.string());
        return;
    }
    for (auto& [key, value] : doc.items()) {
        // 1.5, true, null and nested values match neither branch and are dropped with a warning.
        if (value.is_string()) values_[key] = value.get<std::string>();
        else if (value.is_number_integer()) values_[key] = value.get<int>();
        else Log::Warn("preferences file {}: key \"{}\" is neither text nor integer; ignored", file_.string(), key);
    }
}

bool Preferences::HasKey(const std::string& key) const { return values_.count(key) > 0; }

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    Log::Warn("preference \"{}\" holds an integer, not a text", key);
    return fallback;
}

int Preferences::GetInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (auto* i = std::get_if<int>(&it->second)) return *i;
    Log::Warn("preference \"{}\" holds a text, not an integer", key);
    return fallback;
}

void Preferences::SetString(const std::string& key, std::string value) {
    values_[key] = std::move(value);
    dirty_ = true;
}

void Preferences::SetInt(const std::string& key, int value) {
    values_[key] = value;
    dirty_ = true;
}

void Preferences::DeleteKey(const std::string& key) {
    // erase returns how many entries went, so deleting an absent key changes nothing.
    if (values_.erase(key)) dirty_ = true;
}

void Preferences::DeleteAll() {
    values_.clear();
    dirty_ = true;
}

bool Preferences::Flush() {
    // Starting from an object makes an empty map write {}; a default value would write null, which
    // Load sets aside as damaged.
    nlohmann::json doc = nlohmann::json::object();
    for (auto& entry : values_) std::visit([&](auto& v) { doc[entry.first] = v; }, entry.second);
    // Text that is not valid UTF-8 gets replacement characters; the strict handler would throw
    // here.
    if (!AtomicFile::Write(file_, doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n")) return false;
    dirty_ = false;
    return true;
}

}  // namespace engine

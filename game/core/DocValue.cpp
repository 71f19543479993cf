/*
 * Lookups scan the entry vector from the front, since the vector is what preserves document order.
 * The two ToJson overloads call each other to walk nested values.
 */
#include "game/core/DocValue.h"

#include <nlohmann/json.hpp>

namespace ward {

const DocValue* DocDict::Find(std::string_view key) const {
    for (auto& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

DocValue* DocDict::Find(std::string_view key) {
    for (auto& e : entries_)
        if (e.first == key) return &e.second;
    return nullptr;
}

// The reference points into the vector, so a later Add to the same dictionary may reallocate and
// leave it dangling.
DocValue& DocDict::Add(std::string key, DocValue value) {
    entries_.emplace_back(std::move(key), std::move(value));
    return entries_.back().second;
}

const char* DocValue::KindName() const {
    if (IsText()) return "text";
    if (IsDict()) return "dictionary";
    return "list";
}

nlohmann::ordered_json ToJson(const DocDict& dict) {
    nlohmann::ordered_json obj = nlohmann::ordered_json::object();
    // Indexing by key assigns, so keys must be unique here too.
    for (auto& [k, v] : dict.Entries()) obj[k] = ToJson(v);
    return obj;
}

nlohmann::ordered_json ToJson(const DocValue& value) {
    if (auto* t = value.Text()) return *t;
    if (auto* d = value.Dict()) return ToJson(*d);
    nlohmann::ordered_json arr = nlohmann::ordered_json::array();
    for (auto& v : *value.List()) arr.push_back(ToJson(v));
    return arr;
}

}  // namespace ward

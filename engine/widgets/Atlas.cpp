/*
 * Builds a table of sprite sizes and borders from JSON text and answers lookups by name. Load
 * fetches the text through Resources and hands it to Parse, which checks the document's shape,
 * then each sprite, and adds the valid ones to a new atlas. One bad sprite makes Parse return
 * null, so a caller does not get a partly filled atlas from it.
 */
#include "engine/widgets/Atlas.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/scene/Resources.h"

namespace engine {

// The map's std::less<> comparator lets a string_view be looked up without building a string. The
// pointer refers into the map, so it lasts no longer than the atlas.
const Atlas::SpriteData* Atlas::Find(std::string_view sprite) const {
    auto it = sprites_.find(sprite);
    return it == sprites_.end() ? nullptr : &it->second;
}

// The names come out in sorted order, because sprites_ is a std::map.
std::vector<std::string> Atlas::Names() const {
    std::vector<std::string> out;
    for (auto& [name, data] : sprites_) out.push_back(name);
    return out;
}

std::shared_ptr<Atlas> Atlas::Parse(std::string_view json, std::string_view source) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(json);
    } catch (const nlohmann::json::parse_error& e) {
        Log::Error("{}: atlas is not valid JSON (byte {}): expected an object with \"sprites\"", source, e.byte);
        return nullptr;
    }
    // contains() is asked before operator[], which would insert a null member for a missing key.
    if (!doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_object()) {
        Log::Error("{}: atlas needs an object member \"sprites\" mapping sprite names to sizes", source);
        return nullptr;
    }
    // Without a "name" member the atlas is named after its source.
    auto atlas = std::make_shared<Atlas>(doc.value("name", std::string(source)));
    for (auto& [name, v] : doc["sprites"].items()) {
        auto intAt = [&](const char* key, int& out) {
            if (!v.contains(key)) return false;
            if (!v[key].is_number_integer() || v[key].get<int>() < 0) return false;
            out = v[key].get<int>();
            return true;
        };
        SpriteData d;
        if (!v.is_object() || !intAt("width", d.width) || !intAt("height", d.height)) {
            Log::Error("{}: sprite \"{}\" needs whole, non-negative \"width\" and \"height\"", source, name);
            return nullptr;
        }
        // Without a border the four values stay 0. A border of [8, 4, 6, 2] gives left 8, bottom
        // 4, right 6, top 2.
        if (v.contains("border")) {
            const auto& b = v["border"];
            if (!b.is_array() || b.size() != 4 || !std::all_of(b.begin(), b.end(), [](auto& x) { return x.is_number_integer(); })) {
                Log::Error("{}: sprite \"{}\": \"border\" must be four whole numbers (left, bottom, right, top)", source, name);
                return nullptr;
            }
            d.borderLeft = b[0];
            d.borderBottom = b[1];
            d.borderRight = b[2];
            d.borderTop = b[3];
        }
        atlas->Add(name, d);
    }
    return atlas;
}

std::shared_ptr<Atlas> Atlas::Load(const Resources& resources, std::string_view path) {
    auto text = resources.LoadText(path);
    if (!text) {
        Log::Error("atlas \"{}\" not found under {}", path, resources.Root().string());
        return nullptr;
    }
    // The located file makes a more exact source for log lines; the resource path serves when
    // there is none.
    auto file = resources.Locate(path);
    return Parse(*text, file ? file->string() : std::string(path));
}

}  // namespace engine

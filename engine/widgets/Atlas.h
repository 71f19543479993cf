#pragma once
// A sprite atlas as layout sees it: sprite names with their sizes and slice borders.
// Loaded from a JSON text resource:
//   {"name": "NS1A", "sprites": {"panel_option": {"width": 64, "height": 64,
//                                                 "border": [8, 8, 8, 8]}, ...}}
// ("border" is left, bottom, right, top and may be left out).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources;

class Atlas {
public:
    struct SpriteData {
        int width = 0, height = 0;
        int borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
    };

    explicit Atlas(std::string name = {}) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    void Add(std::string sprite, SpriteData data) { sprites_[std::move(sprite)] = data; }
    // Null when the atlas has no sprite of that name.
    const SpriteData* Find(std::string_view sprite) const;
    bool Has(std::string_view sprite) const { return Find(sprite) != nullptr; }
    std::vector<std::string> Names() const;

    // Null, with a log line naming `source` and what was wrong, for malformed text.
    static std::shared_ptr<Atlas> Parse(std::string_view json, std::string_view source);
    // The text resource at `path` ("Atlases/NS1A").
    static std::shared_ptr<Atlas> Load(const Resources& resources, std::string_view path);

private:
    std::string name_;
    std::map<std::string, SpriteData, std::less<>> sprites_;
};

}  // namespace engine

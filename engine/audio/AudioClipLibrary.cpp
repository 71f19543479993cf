/*
 * Keeps the engine's clips in a map by name and fills it from code or from an XML clip list.
 * LoadList turns each usable entry into an AudioClip and hands it to Register, the one place that
 * writes the map; Find reads it back as a shared pointer. A bad entry is logged and skipped, while
 * a list that is missing, malformed or of another version is refused before anything is
 * registered.
 */
#include "engine/audio/AudioClipLibrary.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include "engine/Engine.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

int LineAt(const std::string& text, std::ptrdiff_t offset) {
    if (offset < 0) return 0;
    auto end = text.begin() + std::min<std::ptrdiff_t>(offset, std::ptrdiff_t(text.size()));
    return 1 + int(std::count(text.begin(), end, '\n'));
}

// Accepts only a string that is a number from end to end: "1.5" passes, while "1.5s", " 1.5" and
// an empty string fail. from_chars also parses "inf" and "nan", hence the isfinite test. `out` may
// be changed even on failure.
bool ParseSeconds(std::string_view s, float& out) {
    const char* first = s.data();
    const char* last = s.data() + s.size();
    auto [p, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && p == last && std::isfinite(out) && out >= 0;
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClipLibrary::Register(AudioClip clip) {
    auto shared = std::make_shared<const AudioClip>(std::move(clip));
    // The key is read from the new object because `clip` has been moved from.
    clips_[shared->name] = shared;
    return shared;
}

std::shared_ptr<const AudioClip> AudioClipLibrary::Register(std::string name, float length) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.length = length;
    return Register(std::move(clip));
}

std::shared_ptr<const AudioClip> AudioClipLibrary::Find(std::string_view name) const {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    Log::Error("audio clip \"{}\" is not in the clip library; register it or add it to a clip list", name);
    return nullptr;
}

int AudioClipLibrary::LoadList(std::string_view resourcePath) {
    auto where = engine_.resources().Locate(resourcePath);
    auto text = engine_.resources().LoadText(resourcePath);
    if (!where || !text) {
        Log::Error("clip list \"{}\" not found under {}", resourcePath, engine_.resources().Root().string());
        return -1;
    }
    const std::string file = where->string();
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text->data(), text->size());
    if (!parsed) {
        Log::Error("{}:{}: not well-formed XML: {}", file, LineAt(*text, parsed.offset), parsed.description());
        return -1;
    }
    pugi::xml_node root = doc.document_element();
    // load_buffer parses a copy, so *text is unaltered and the node offsets still fit it.
    auto line = [&](const pugi::xml_node& n) { return LineAt(*text, n.offset_debug()); };
    if (std::string_view(root.name()) != "clips") {
        Log::Error("{}:{}: expected the root element <clips version=\"1\">, found <{}>", file, line(root), root.name());
        return -1;
    }
    // A list without a version attribute is accepted as version 1.
    if (auto v = root.attribute("version"); v && std::string_view(v.value()) != "1") {
        Log::Error("{}:{}: clip list version \"{}\" is not supported; this build reads version 1", file, line(root),
                   v.value());
        return -1;
    }
    int added = 0;
    // Covers this list only; a name already in the library from elsewhere is replaced by Register.
    std::set<std::string, std::less<>> seen;
    for (pugi::xml_node n : root.children()) {
        if (n.type() != pugi::node_element) continue;
        if (std::string_view(n.name()) != "clip") {
            Log::Warn("{}:{}: unknown element <{}> ignored; expected <clip>", file, line(n), n.name());
            continue;
        }
        std::string name = n.attribute("name").value();
        if (name.empty()) {
            Log::Error("{}:{}: <clip> needs a name attribute", file, line(n));
            continue;
        }
        if (!seen.insert(name).second) {
            Log::Error("{}:{}: clip \"{}\" is listed twice; the first entry is kept", file, line(n), name);
            continue;
        }
        AudioClip clip;
        if (!ParseSeconds(n.attribute("length").value(), clip.length)) {
            Log::Error("{}:{}: clip \"{}\" needs length=\"seconds\" (a number >= 0), found \"{}\"", file, line(n), name,
                       n.attribute("length").value());
            continue;
        }
        // Moved only now, since the messages above still print `name`.
        clip.name = std::move(name);
        clip.file = n.attribute("file").value();
        Register(std::move(clip));
        ++added;
    }
    return added;
}

}  // namespace engine

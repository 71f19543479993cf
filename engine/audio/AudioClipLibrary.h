#pragma once
// The clips of one engine by name (an engine service). Clips come from code (Register) or from a
// clip list in the content folder (LoadList), an XML file such as content/sounds/Clips.xml:
//   <clips version="1">
//     <clip name="Wheeze" length="1.5" file="sounds/wheeze.ogg"/>
//   </clips>
// `name` and `length` (seconds) are required, `file` is for a real mixer to decode.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

class Engine;

class AudioClipLibrary {
public:
    explicit AudioClipLibrary(Engine& engine) : engine_(engine) {}

    // Replaces a clip of the same name; sources already holding the old one keep it.
    std::shared_ptr<const AudioClip> Register(AudioClip clip);
    std::shared_ptr<const AudioClip> Register(std::string name, float length);
    // Null, with a log line, when there is no clip of that name.
    std::shared_ptr<const AudioClip> Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return clips_.find(name) != clips_.end(); }
    std::size_t size() const { return clips_.size(); }

    // Registers the good entries of a clip list and logs each bad one with its file and line.
    // Returns the number registered; -1 when the list cannot be read at all.
    int LoadList(std::string_view resourcePath);

private:
    Engine& engine_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

}  // namespace engine

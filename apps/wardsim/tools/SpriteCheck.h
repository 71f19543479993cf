#pragma once
// Every picture a quiz document names ("Image" of an image option or of a reference quiz) must
// be a sprite of its scene's atlas: XML/<Scene>_Quiz uses art/<Scene>Atlas.
#include <string>
#include <vector>

namespace engine {
class Resources;
}

namespace wardsim {

struct SpriteProblem {
    std::string where;  // "XML/NS1A_Quiz.xml:42"
    std::string message;
};

// `scene` is the document's scene name ("NS1A"); `file` its path under the content folder.
std::vector<SpriteProblem> CheckDocumentSprites(const engine::Resources& resources, const std::string& scene,
                                                const std::string& file);

}  // namespace wardsim

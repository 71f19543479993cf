#pragma once
// The scene's sprite atlas (property "SceneAtlas" of the game manager) as the picture quizzes
// use it: a setup whose pictures the atlas lacks is refused, so no quiz shows empty tiles.
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Atlas;
}

namespace ward {

class SceneArt {
public:
    // Null when the scene published none.
    static std::shared_ptr<engine::Atlas> Atlas();
    // The atlas when it has every sprite in `names`; else null and a log line naming the
    // missing ones for `who`.
    static std::shared_ptr<engine::Atlas> WithSprites(const std::vector<std::string>& names, const std::string& who);
};

}  // namespace ward

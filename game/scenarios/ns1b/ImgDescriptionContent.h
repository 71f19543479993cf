#pragma once
// The picture and text shown for one right marker of the hotspot exercise.
#include <string>

namespace ward {

struct ImgDescriptionContent {
    std::string imgName;  // a sprite of the scene atlas
    std::string description;
    int correctIdxMap = -1;  // the marker it belongs to
};

}  // namespace ward

#pragma once
// A whole image by resource path (not from an atlas), with the part of it shown.
#include <string>

#include "engine/widgets/Rect.h"
#include "engine/widgets/Widget.h"

namespace engine {

class Texture : public Widget {
public:
    const std::string& texturePath() const { return path_; }
    void SetTexturePath(std::string path) { path_ = std::move(path); }
    // The shown part in texture coordinates, 0..1.
    Rect uvRect{0, 0, 1, 1};
    // Image size in pixels when known (set by whoever loads it), for MakePixelPerfect.
    int textureWidth = 0, textureHeight = 0;
    void MakePixelPerfect() {
        if (textureWidth > 0 && textureHeight > 0)
            SetSize(static_cast<float>(textureWidth) * uvRect.width(), static_cast<float>(textureHeight) * uvRect.height());
    }

private:
    std::string path_;
};

}  // namespace engine

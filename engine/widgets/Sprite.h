#pragma once
// A picture from an atlas by sprite name. Simple and sliced sprites stretch to the widget
// (sliced keeps the atlas borders unscaled); filled sprites show `fillAmount` of the picture.
// Without an atlas any name is taken as given; with one, unknown names are refused.
#include <memory>
#include <string>

#include "engine/widgets/Atlas.h"
#include "engine/widgets/Widget.h"

namespace engine {

class Sprite : public Widget {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillDirection { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    const std::shared_ptr<const Atlas>& atlas() const { return atlas_; }
    void SetAtlas(std::shared_ptr<const Atlas> atlas) { atlas_ = std::move(atlas); }
    const std::string& spriteName() const { return spriteName_; }
    // False (and a log line) when the atlas has no such sprite; the sprite keeps its picture.
    bool SetSpriteName(std::string name);
    const Atlas::SpriteData* spriteData() const { return atlas_ ? atlas_->Find(spriteName_) : nullptr; }

    Type type() const { return type_; }
    void SetType(Type t) { type_ = t; }
    FillDirection fillDirection() const { return fillDirection_; }
    void SetFillDirection(FillDirection d) { fillDirection_ = d; }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f) { fillAmount_ = f < 0 ? 0 : (f > 1 ? 1 : f); }
    bool invert = false;

    // Takes the atlas size of the sprite.
    void MakePixelPerfect();

private:
    std::shared_ptr<const Atlas> atlas_;
    std::string spriteName_;
    Type type_ = Type::Simple;
    FillDirection fillDirection_ = FillDirection::Radial360;
    float fillAmount_ = 1;
};

}  // namespace engine

/*
 * Checks sprite names against the atlas and sizes the widget from its atlas entry.
 */
#include "engine/widgets/Sprite.h"

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

bool Sprite::SetSpriteName(std::string name) {
    // An empty name is accepted even with an atlas; a refused name leaves spriteName_ as it was.
    if (atlas_ && !name.empty() && !atlas_->Has(name)) {
        Log::Error("{}: atlas \"{}\" has no sprite \"{}\"", gameObject().Path(), atlas_->name(), name);
        return false;
    }
    spriteName_ = std::move(name);
    return true;
}

void Sprite::MakePixelPerfect() {
    if (const Atlas::SpriteData* d = spriteData()) SetSize(static_cast<float>(d->width), static_cast<float>(d->height));
}

}  // namespace engine

#pragma once
// Anything that can be tinted: mesh renderers, widgets. Colour and alpha tweens drive it.
// Kept to two calls so that every tintable thing can implement it without cost.
#include "engine/math/Color.h"

namespace engine {

class ColorTarget {
public:
    virtual ~ColorTarget() = default;
    // The colour including alpha.
    virtual Color GetColor() const = 0;
    virtual void SetColor(Color color) = 0;
};

}  // namespace engine

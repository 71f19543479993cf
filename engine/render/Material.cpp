/*
 * Sends two property names to their own fields and other names to a map, so the named setters and
 * the by-name calls see the same colours.
 */
#include "engine/render/Material.h"

namespace engine {

void Material::SetColor(std::string_view property, Color c) {
    if (property == "_Color") color_ = c;
    else if (property == "_EmissionColor") emission_ = c;
    else extra_[std::string(property)] = c;
}

Color Material::GetColor(std::string_view property) const {
    if (property == "_Color") return color_;
    if (property == "_EmissionColor") return emission_;
    auto it = extra_.find(std::string(property));
    // HasColor tells a stored white from this fallback.
    return it == extra_.end() ? Color::White() : it->second;
}

bool Material::HasColor(std::string_view property) const {
    return property == "_Color" || property == "_EmissionColor" || extra_.count(std::string(property)) > 0;
}

}  // namespace engine

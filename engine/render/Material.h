#pragma once
// Surface description for the renderer: base colour, emission colour, how the emission takes
// part in global illumination. Data only; a front end turns it into shader uniforms.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/math/Color.h"

namespace engine {

enum class GlobalIllumination { None, Realtime, Baked, EmissiveIsBlack };

class Material {
public:
    Material() = default;
    explicit Material(std::string name, Color color = Color::White()) : name_(std::move(name)), color_(color) {}

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    Color emissionColor() const { return emission_; }
    void SetEmissionColor(Color c) { emission_ = c; }
    GlobalIllumination globalIllumination() const { return gi_; }
    void SetGlobalIllumination(GlobalIllumination gi) { gi_ = gi; }

    // Colours by shader property name: "_Color" and "_EmissionColor" are the two fields above;
    // other names are kept for the front end. An unknown name reads as white.
    void SetColor(std::string_view property, Color c);
    Color GetColor(std::string_view property) const;
    bool HasColor(std::string_view property) const;

    // A separate instance with the same values (the renderer's own material).
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

private:
    std::string name_ = "Default";
    Color color_ = Color::White();
    Color emission_ = Color::Black();
    GlobalIllumination gi_ = GlobalIllumination::Realtime;
    std::unordered_map<std::string, Color> extra_;
};

}  // namespace engine

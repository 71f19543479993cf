/*
 * Builds the patient's bed in two forms under the same bed space, each returning the part to show
 * or hide.
 */
#include "game/ward/WardBeds.h"

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "game/ward/Shapes.h"
#include "game/ward/WardLayout.h"

namespace ward {

using engine::Color;
using engine::Primitive;
using L = WardLayout;

namespace {
constexpr Color kLinen{0.96f, 0.96f, 0.94f, 1}, kMetal{0.75f, 0.76f, 0.78f, 1};
}

engine::GameObject* WardBeds::Flat(engine::Engine& e, engine::GameObject* space) {
    float len = L::kBedLength;
    engine::GameObject* bed = Shapes::Add(e, space, "Bed1", Primitive::Box, {0, L::kMattressTop - 0.07f, 0},
                                          {L::kBedWidth - 0.05f, 0.14f, len - 0.05f}, kLinen);
    // Frame and headboard hang under the space, not under the returned mattress, so hiding "Bed1"
    // leaves them in place for "Bed2".
    Shapes::Add(e, space, "BedFrame", Primitive::Box, {0, 0.35f, 0}, {L::kBedWidth, 0.12f, len}, kMetal);
    Shapes::Add(e, space, "Headboard", Primitive::Box, {0, 0.75f, -len / 2}, {L::kBedWidth, 0.6f, 0.05f}, kMetal);
    return bed;
}

engine::GameObject* WardBeds::Raised(engine::Engine& e, engine::GameObject* space) {
    // The seat covers z -0.375 to 0.975, leaving the head end to the backrest. That one is
    // measured in the seat's scale: 2.2 of 0.14 is 0.31 m up, -0.62 of 1.35 is 0.84 m back.
    engine::GameObject* bed = Shapes::Add(e, space, "Bed2", Primitive::Box, {0, L::kMattressTop - 0.07f, 0.3f},
                                          {L::kBedWidth - 0.05f, 0.14f, 1.35f}, kLinen);
    // Children of the seat: sizes relative to its scale.
    Shapes::Add(e, bed, "Backrest", Primitive::Box, {0, 2.2f, -0.62f}, {1, 1, 0.5f}, kLinen, {-60, 0, 0});
    return bed;
}

}  // namespace ward

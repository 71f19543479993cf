/*
 * Builds the two beds out of box primitives parented to a bed space, and returns the box the
 * patient lies or sits on. The head end is at negative z in both. The flat bed is three separate
 * boxes, while the raised bed hangs its backrest from a hinge under the seat, so the backrest
 * follows the seat.
 */
#include "game/scenarios/kit/WardBeds.h"

#include <cmath>

#include "engine/math/Color.h"
#include "engine/scene/GameObject.h"
#include "game/ward/Shapes.h"
#include "game/ward/WardLayout.h"

namespace ward {

using engine::Color;
using engine::GameObject;
using engine::Primitive;
using L = WardLayout;

namespace {
constexpr Color kLinen{0.96f, 0.96f, 0.94f, 1}, kMetal{0.75f, 0.76f, 0.78f, 1};
}

GameObject* WardBeds::Flat(engine::Engine& e, GameObject* space, const char* name) {
    float len = L::kBedLength;
    // The centre sits 0.07 below the mattress top, half the 0.14 thickness, so the upper face
    // lands exactly on kMattressTop; change both numbers together.
    GameObject* bed = Shapes::Add(e, space, name, Primitive::Box, {0, L::kMattressTop - 0.07f, 0},
                                  {L::kBedWidth - 0.05f, 0.14f, len - 0.05f}, kLinen);
    Shapes::Add(e, space, "BedFrame", Primitive::Box, {0, 0.35f, 0}, {L::kBedWidth, 0.12f, len}, kMetal);
    Shapes::Add(e, space, "Headboard", Primitive::Box, {0, 0.75f, -len / 2}, {L::kBedWidth, 0.6f, 0.05f}, kMetal);
    return bed;
}

GameObject* WardBeds::Raised(engine::Engine& e, GameObject* space, const char* name, float degrees) {
    const engine::Vec3 seat{L::kBedWidth - 0.05f, 0.14f, 1.35f};
    GameObject* bed = Shapes::Add(e, space, name, Primitive::Box, {0, L::kMattressTop - 0.07f, 0.3f}, seat, kLinen);
    // The back hinges at the seat's head end, on a pivot that undoes the seat's scale: a turned
    // child of a scaled parent would be sheared nearly flat across the patient.
    GameObject* hinge = Shapes::Pivot(e, bed, "BackrestHinge", {0, 0.5f, -0.5f});
    hinge->transform().SetLocalScale({1 / seat.x, 1 / seat.y, 1 / seat.z});
    const float length = 0.75f, rad = degrees * 3.14159265f / 180;
    // The offset is half the backrest's length along its slope, lowered by half its thickness. At
    // 60 degrees that is about 0.255 up and 0.19 towards the head; at 0 degrees the backrest lies
    // level with the seat.
    Shapes::Add(e, hinge, "Backrest", Primitive::Box,
                {0, std::sin(rad) * length / 2 - seat.y / 2, -std::cos(rad) * length / 2}, {seat.x, seat.y, length}, kLinen,
                {degrees, 0, 0});
    return bed;
}

}  // namespace ward

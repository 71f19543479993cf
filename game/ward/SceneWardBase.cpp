/*
 * Puts together the shared ward from primitive shapes: the room, the bed spaces, the nurses'
 * station, the waypoints and the main camera. RegisterWardContent files the builder under the
 * scene's name and registers the operations of the camera and of object visibility. Places come
 * largely from WardLayout, and each child's position is local to its parent, so a child of a
 * scaled box is measured in that box's size, while a child of a pivot is in metres. The camera is
 * made last because its first view is taken from a waypoint.
 */
#include "game/ward/SceneWardBase.h"

#include <string>

#include "engine/Engine.h"
#include "engine/audio/AudioListener.h"
#include "engine/fsm/OperationRegistry.h"
#include "engine/physics/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/ward/ObjectVisibility.h"
#include "game/ward/Shapes.h"
#include "game/ward/WardCamera.h"
#include "game/ward/WardLayout.h"

namespace ward {

using engine::Color;
using engine::GameObject;
using engine::Primitive;
using engine::Vec3;
using L = WardLayout;

namespace {

constexpr Color kWall{0.86f, 0.89f, 0.86f, 1}, kFloor{0.62f, 0.66f, 0.63f, 1}, kCeiling{0.95f, 0.95f, 0.95f, 1};
constexpr Color kCurtain{0.55f, 0.72f, 0.8f, 1}, kMetal{0.75f, 0.76f, 0.78f, 1}, kLinen{0.96f, 0.96f, 0.94f, 1};
constexpr Color kScreen{0.08f, 0.12f, 0.1f, 1}, kOxygen{0.2f, 0.55f, 0.3f, 1}, kWood{0.62f, 0.47f, 0.32f, 1};
constexpr Color kGlass{0.7f, 0.85f, 0.95f, 1}, kBlanket{0.35f, 0.5f, 0.7f, 1};

// Floor, ceiling and walls are slabs 0.1 thick whose centres lie 0.05 outside the room, so their
// inner faces fall exactly on its measures: the floor's top at y 0, the ceiling's underside at 3,
// the side walls at x -7 and 7.
void Room(engine::Engine& e, GameObject* ward) {
    GameObject* room = Shapes::Pivot(e, ward, "Room", {});
    float w = L::kRoomWidth, d = L::kRoomDepth, h = L::kRoomHeight;
    Shapes::Add(e, room, "Floor", Primitive::Box, {0, -0.05f, 0}, {w, 0.1f, d}, kFloor);
    Shapes::Add(e, room, "Ceiling", Primitive::Box, {0, h + 0.05f, 0}, {w, 0.1f, d}, kCeiling);
    Shapes::Add(e, room, "BackWall", Primitive::Box, {0, h / 2, L::kBackWallZ - 0.05f}, {w, h, 0.1f}, kWall);
    Shapes::Add(e, room, "LeftWall", Primitive::Box, {-w / 2 - 0.05f, h / 2, 0}, {0.1f, h, d}, kWall);
    Shapes::Add(e, room, "RightWall", Primitive::Box, {w / 2 + 0.05f, h / 2, 0}, {0.1f, h, d}, kWall);
    // Two windows on the left wall, the door on the right.
    for (int i = 0; i < 2; ++i)
        Shapes::Add(e, room, "Window" + std::to_string(i + 1), Primitive::Box, {-w / 2 + 0.01f, 1.7f, -2.0f + 3.0f * static_cast<float>(i)},
                    {0.04f, 1.2f, 1.8f}, kGlass);
    Vec3 door = L::DoorCentre();
    // The door's centre lies on the wall's inner face, x 7. Moved in by 0.01 and 0.06 thick, the
    // box spans 6.96 to 7.02, so 0.04 of it stands out into the room and is not hidden in the
    // wall.
    Shapes::Add(e, room, "Door", Primitive::Box, {door.x - 0.01f, 1.05f, door.z}, {0.06f, 2.1f, 1.2f}, kWood);
    Shapes::Add(e, room, "DoorHandle", Primitive::Sphere, {door.x - 0.06f, 1.0f, door.z - 0.45f}, {0.06f, 0.06f, 0.06f}, kMetal);
    // Lamps at x -4, 0 and 4, just under the ceiling (y 2.95 to 2.99). They are pale boxes and
    // light nothing.
    for (int i = 0; i < 3; ++i)
        Shapes::Add(e, room, "Light" + std::to_string(i + 1), Primitive::Box, {-4.0f + 4.0f * static_cast<float>(i), h - 0.03f, -1.0f},
                    {1.2f, 0.04f, 0.3f}, Color{1, 1, 0.92f, 1});
}

// What every bed space has, whether or not a bed stands in it.
void BedSpaceFittings(engine::Engine& e, GameObject* space) {
    // Half a bed's length is 1.0, so -half is the head end of the space; monitor, outlet and
    // locker are placed from there and follow if the bed's length changes.
    float half = L::kBedLength / 2;
    Shapes::Add(e, space, "CurtainRail", Primitive::Box, {0, 2.4f, 0}, {2.6f, 0.03f, 0.03f}, kMetal);
    Shapes::Add(e, space, "Curtain", Primitive::Box, {-1.3f, 1.35f, 0}, {0.03f, 2.0f, 2.2f}, kCurtain);
    GameObject* monitor = Shapes::Add(e, space, "BedsideMonitor", Primitive::Box, {0.85f, 1.55f, -half + 0.05f}, {0.45f, 0.35f, 0.1f}, kMetal);
    // In fractions of the monitor's box: 0.51 of its 0.1 depth is 0.051, just past the front face
    // at 0.05, and the width is 0.85 of 0.45, about 0.38 m.
    Shapes::Add(e, monitor, "Screen", Primitive::Box, {0, 0.02f, 0.51f}, {0.85f, 0.75f, 0.05f}, kScreen);
    GameObject* outlet = Shapes::Add(e, space, "OxygenOutlet", Primitive::Box, {-0.7f, 1.45f, -half + 0.03f}, {0.18f, 0.12f, 0.05f}, kLinen);
    // Measured in the outlet's small box, hence the large numbers: -1.1 of 0.12 is 0.13 m below
    // its centre, and 1.2 of 0.05 is 0.06 m in front.
    Shapes::Add(e, outlet, "Flowmeter", Primitive::Cylinder, {0, -1.1f, 1.2f}, {0.35f, 1.0f, 0.35f}, kOxygen);
    Shapes::Add(e, space, "Locker", Primitive::Box, {1.0f, 0.45f, -half + 0.4f}, {0.45f, 0.9f, 0.45f}, kWood);
}

void Bed(engine::Engine& e, GameObject* space) {
    // The mattress is 0.14 thick, so a centre 0.07 below kMattressTop (0.55) brings its upper face
    // to 0.62, the height patients are placed at.
    Shapes::Add(e, space, "Bed", Primitive::Box, {0, L::kMattressTop - 0.07f, 0}, {L::kBedWidth - 0.05f, 0.14f, L::kBedLength - 0.05f}, kLinen);
    Shapes::Add(e, space, "BedFrame", Primitive::Box, {0, 0.35f, 0}, {L::kBedWidth, 0.12f, L::kBedLength}, kMetal);
    Shapes::Add(e, space, "Headboard", Primitive::Box, {0, 0.75f, -L::kBedLength / 2}, {L::kBedWidth, 0.6f, 0.05f}, kMetal);
    // Rests on the mattress from y 0.62 to 0.66 and covers z -0.3 to 0.9, leaving the pillow end
    // bare.
    Shapes::Add(e, space, "Blanket", Primitive::Box, {0, L::kMattressTop + 0.02f, 0.3f}, {L::kBedWidth - 0.02f, 0.04f, 1.2f}, kBlanket);
}

void Station(engine::Engine& e, GameObject* ward) {
    Vec3 c = L::StationCentre();
    // The pivot has no scale of its own, so the parts are in metres from the station's centre: the
    // desk's top is at 1.0, and the computer and the phone stand just above it.
    GameObject* station = Shapes::Pivot(e, ward, "NursesStation", c);
    Shapes::Add(e, station, "Desk", Primitive::Box, {0, 0.5f, 0}, {3.0f, 1.0f, 0.7f}, kWood);
    Shapes::Add(e, station, "Computer", Primitive::Box, {-0.6f, 1.2f, 0}, {0.5f, 0.35f, 0.05f}, kScreen);
    Shapes::Add(e, station, "Phone", Primitive::Box, {0.5f, 1.05f, 0}, {0.2f, 0.08f, 0.15f}, kScreen);
    Shapes::Add(e, station, "NotesTrolley", Primitive::Box, {1.9f, 0.6f, 0}, {0.6f, 1.2f, 0.5f}, kMetal);
}

GameObject* Waypoint(engine::Engine& e, GameObject* parent, const std::string& name, Vec3 at, Vec3 lookAt) {
    GameObject* w = Shapes::Pivot(e, parent, name, at);
    // Turned only after it is placed, since the direction runs from where the object stands. `at`
    // is local and `lookAt` a world point; the two agree as long as the parent stays at the
    // origin.
    w->transform().LookAt(lookAt);
    return w;
}

}  // namespace

void BuildSceneWardBase(engine::Scene& scene) {
    engine::Engine& e = scene.engine();
    GameObject* ward = scene.CreateObject("Ward");
    Room(e, ward);
    // Spaces count from 1, as WardLayout::BedSpace expects; the four centres fall at x -5.25,
    // -1.75, 1.75 and 5.25.
    for (int n = 1; n <= L::kBedSpaces; ++n) {
        GameObject* space = Shapes::Pivot(e, ward, "BedSpace" + std::to_string(n), L::BedSpace(n));
        BedSpaceFittings(e, space);
        if (n > 1) Bed(e, space);  // bed space 1 is the scenario's own
    }
    Station(e, ward);

    GameObject* points = scene.CreateObject("Waypoints");
    GameObject* overview = Waypoint(e, points, "Overview", {2.5f, 1.75f, 3.8f}, {-2.0f, 0.8f, -2.5f});
    Waypoint(e, points, "Station", {-1.5f, 1.6f, 1.0f}, L::StationCentre() + Vec3{0, 1.0f, 0});
    Waypoint(e, points, "Door", {2.0f, 1.6f, 1.5f}, L::DoorCentre() + Vec3{0, 1.2f, 0});
    for (int n = 1; n <= L::kBedSpaces; ++n) {
        Vec3 b = L::BedSpace(n);
        // For space 2, centred at (-1.75, 0, -3.3), the view is from (-0.15, 1.6, -0.9) towards a
        // point 0.7 high, just over the mattress. The names repeat those under "Ward", so a lookup
        // has to say which parent it means.
        Waypoint(e, points, "BedSpace" + std::to_string(n), b + Vec3{1.6f, 1.6f, 2.4f}, b + Vec3{0, 0.7f, 0});
    }

    GameObject* cam = scene.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = 55;
    cam->AddComponent<engine::AudioListener>();
    cam->AddComponent<WardCamera>()->JumpTo(overview);
}

// Has to run before anything asks for the scene by name or a graph calls one of these operations.
void RegisterWardContent(engine::Engine& engine) {
    engine.scenes().Register("SceneWardBase", BuildSceneWardBase);
    auto& ops = engine.Service<engine::OperationRegistry>();
    WardCamera::RegisterOperations(ops);
    ObjectVisibility::RegisterOperations(ops);
}

}  // namespace ward

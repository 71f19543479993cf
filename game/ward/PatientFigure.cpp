/*
 * Dresses the plain figure from Figure::Build as a patient. Build looks up its joints by path,
 * then hangs hair, eyes, feet and anchor points on them, so each moves with its joint. The lids
 * have their own player and clips, apart from those of the body. FindAnchor later finds an anchor
 * by name in the finished tree.
 */
#include "game/ward/PatientFigure.h"

#include <algorithm>
#include <iterator>

#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "game/ward/Figure.h"
#include "game/ward/FigurePoses.h"
#include "game/ward/Shapes.h"

namespace ward {

using engine::GameObject;
using engine::Primitive;
using engine::Vec3;

namespace {

// Added both when an anchor is made and when it is looked up, so callers use the bare name: "EarL"
// is the object "Anchor_EarL". It also keeps anchors distinct from body parts in a search by name.
constexpr const char* kAnchorPrefix = "Anchor_";

GameObject* Anchor(engine::Engine& e, GameObject* part, const std::string& name, Vec3 at) {
    return Shapes::Pivot(e, part, kAnchorPrefix + name, at);
}

// Searches depth first and returns the first match; the starting object itself is not tested.
GameObject* FindIn(GameObject& object, const std::string& name) {
    for (GameObject* child : object.children()) {
        if (child->name() == name) return child;
        if (GameObject* found = FindIn(*child, name)) return found;
    }
    return nullptr;
}

// Lids: flat while the eyes are open, over the eye when closed.
constexpr Vec3 kLidOpen{0.036f, 0.004f, 0.02f}, kLidHalf{0.036f, 0.02f, 0.026f}, kLidClosed{0.036f, 0.036f, 0.03f};

// The paths "LidL" and "LidR" are relative to the object holding the player, so that must be the
// lids' parent. Each clip sets only the lids' scale, so any one fully replaces another's pose.
void AddEyeClips(engine::Animation& eyes) {
    auto lids = [&](const char* name, Vec3 size, float length, engine::WrapMode wrap) {
        auto clip = FigurePoses::Clip(name, length, wrap);
        for (const char* lid : {"LidL", "LidR"}) clip->AddScaleCurve(lid, FigurePoses::Hold(length, size));
        eyes.AddClip(clip);
    };
    lids("EyesOpen", kLidOpen, 1, engine::WrapMode::Loop);
    lids("EyesClosed", kLidClosed, 1, engine::WrapMode::Loop);
    lids("EyesHalfClosed", kLidHalf, 1, engine::WrapMode::Loop);
    // Open, with a blink every four seconds.
    auto blink = FigurePoses::Clip("EyesBlinking", 4.0f);
    // The lids stay open until 3.8 s, are shut at 3.9 s and open again at 4 s, matching the first
    // key so the loop has no jump.
    for (const char* lid : {"LidL", "LidR"})
        blink->AddScaleCurve(lid, {{0, kLidOpen}, {3.8f, kLidOpen}, {3.9f, kLidClosed}, {4.0f, kLidOpen}});
    eyes.AddClip(blink);
    eyes.defaultClip = "EyesBlinking";
}

}  // namespace

GameObject* PatientFigure::Build(engine::Engine& e, GameObject* parent, const std::string& name, const Look& look) {
    int tones = static_cast<int>(std::size(kSkinTones));
    // The limit follows the length of the table: with four tones, -1 gives the first and 7 the
    // last.
    engine::Color skin = kSkinTones[std::clamp(look.skinTone, 0, tones - 1)];
    GameObject* root = Figure::Build(e, parent, name, {look.gown, look.gown, skin});
    GameObject* body = root->Find("Body");
    GameObject* head = root->Find("Body/Head");

    // Hair: longer and falling behind the head, or short.
    if (look.sex == Sex::Female)
        Shapes::Add(e, head, "Hair", Primitive::Sphere, {0, 0.13f, -0.04f}, {0.26f, 0.32f, 0.22f}, look.hair);
    else
        Shapes::Add(e, head, "Hair", Primitive::Sphere, {0, 0.2f, -0.01f}, {0.25f, 0.16f, 0.24f}, look.hair);

    GameObject* eyes = Shapes::Pivot(e, head, "Eyes", {0, 0.17f, 0.105f});
    for (auto [side, x] : {std::pair{"L", -0.045f}, std::pair{"R", 0.045f}}) {
        Shapes::Add(e, eyes, std::string("Eye") + side, Primitive::Sphere, {x, 0, 0}, {0.03f, 0.03f, 0.02f}, {0.1f, 0.1f, 0.12f, 1});
        // Lids are built at the size of the open pose. When closed they measure 0.036 across
        // against the eye's 0.03, enough to cover it.
        Shapes::Add(e, eyes, std::string("Lid") + side, Primitive::Sphere, {x, 0.004f, 0.004f}, kLidOpen, skin);
    }
    AddEyeClips(*eyes->AddComponent<engine::Animation>());

    Anchor(e, head, "Face", {0, 0.14f, 0.13f});
    Anchor(e, head, "Scalp", {0, 0.29f, 0});
    Anchor(e, head, "Mouth", {0, 0.06f, 0.11f});
    Anchor(e, head, "EarL", {-0.125f, 0.14f, 0});
    Anchor(e, head, "EarR", {0.125f, 0.14f, 0});
    // The torso is 0.24 deep, so its front is at 0.12; these two anchors sit just ahead of it.
    Anchor(e, body, "Chest", {0, 0.45f, 0.13f});
    Anchor(e, body, "Abdomen", {0, 0.15f, 0.13f});
    for (const char* side : {"L", "R"}) {
        GameObject* arm = root->Find(std::string("Body/Arm") + side);
        Anchor(e, arm, std::string("Wrist") + side, {0, -0.55f, 0});
        Anchor(e, arm, std::string("Hand") + side, {0, -0.62f, 0.05f});
        GameObject* leg = root->Find(std::string("Body/Leg") + side);
        // A bare foot at the end of the leg, toes forward (+z).
        Shapes::Add(e, leg, "Foot", Primitive::Box, {0, -0.9f, 0.06f}, {0.1f, 0.07f, 0.24f}, skin);
        // Away from the midline on either side: the foot is 0.1 wide, so 0.055 lies just outside
        // its edge.
        float out = side[0] == 'L' ? -0.055f : 0.055f;
        // Gives names such as "FootL_ToeNail", which must agree with the entries of kAnchors.
        std::string foot = std::string("Foot") + side + "_";
        Anchor(e, leg, foot + "Dorsum", {0, -0.86f, 0.09f});
        Anchor(e, leg, foot + "ToeNail", {0, -0.875f, 0.17f});
        Anchor(e, leg, foot + "DorsalisPedis", {0.01f, -0.86f, 0.04f});
        Anchor(e, leg, foot + "Malleolus", {out, -0.84f, -0.03f});
    }
    return root;
}

GameObject* PatientFigure::FindAnchor(GameObject& figure, std::string_view anchor) {
    GameObject* found = FindIn(figure, kAnchorPrefix + std::string(anchor));
    if (!found) engine::Log::Error("{}: no anchor \"{}\" on this figure", figure.name(), anchor);
    return found;
}

}  // namespace ward

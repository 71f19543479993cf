/*
 * Builds the objects that scenario scenes share and starts their storyline. Build comes first and
 * returns a WardScaffold whose pointers lead to the staff, walk points, UI root and initializer;
 * the scene can then hang its own objects on these. StartStoryline follows, because it needs the
 * initializer and atlas that Build set, and the objects passed as variables must exist by then.
 * StaffTalk stands apart and keeps no state: it works only on the two players it is given.
 */
#include "game/scenarios/kit/ScenarioKit.h"

#include "engine/Engine.h"
#include "engine/anim/Animation.h"
#include "engine/fsm/StateMachine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Atlas.h"
#include "engine/widgets/UIRoot.h"
#include "game/flow/GameSceneBootstrapper.h"
#include "game/core/Enums.h"
#include "game/flow/ScenarioHandler.h"
#include "game/ui/PanelBuilder.h"
#include "game/ward/Figure.h"
#include "game/ward/Shapes.h"
#include "game/ward/WardLayout.h"

namespace ward {

using engine::GameObject;
using engine::Vec3;
using L = WardLayout;

GameObject* Waypoint(engine::Engine& e, GameObject* parent, const std::string& name, Vec3 at, Vec3 lookAt) {
    // The object is placed before it is turned, because the direction to lookAt depends on where
    // it stands.
    GameObject* w = Shapes::Pivot(e, parent, name, at);
    w->transform().LookAt(lookAt);
    return w;
}

void SceneVariable(engine::StateMachine& fsm, const std::string& name, GameObject* object) {
    fsm.DeclareVariable(name, engine::Value(object));
}

Vec3 WardScaffold::bed() const { return L::BedSpace(1); }

// Dereferences uiRoot, so it can be called only on a scaffold that Build has filled.
PanelBuilder WardScaffold::ExercisePanels() const {
    PanelBuilder::Style style;
    style.alignment = engine::Label::Alignment::Center;
    style.captionFontSize = 26;
    style.captionInset = {16, 12};
    return PanelBuilder(*uiRoot, atlas, nullptr, style);
}

// Either player may be null. The two are treated differently when silent: the nurse is sent to
// "Idle" whatever she is playing, but the doctor only if "Talk" is playing, so another clip of his
// runs on when the nurse or nobody speaks.
void StaffTalk(int dialogState, engine::Animation* nurse, engine::Animation* doctor) {
    auto doctorStopsTalking = [&] {
        if (doctor && doctor->IsPlaying("Talk")) doctor->CrossFade("Idle");
    };
    if (dialogState == static_cast<int>(Enums::DialogPortrait::Doctor)) {
        if (doctor) doctor->CrossFade("Talk");
        if (nurse) nurse->CrossFade("Idle");
    } else if (dialogState == static_cast<int>(Enums::DialogPortrait::Nurse)) {
        if (nurse) nurse->CrossFade("Talk");
        doctorStopsTalking();
    } else {
        if (nurse) nurse->CrossFade("Idle");
        doctorStopsTalking();
    }
}

WardScaffold WardScaffold::Build(engine::Scene& scene, const std::string& id, int sectionCount) {
    engine::Engine& e = scene.engine();
    // Sets the first four members in declaration order; the object pointers start null and are
    // filled below. The engine and scene are held by reference, so the scaffold must not outlive
    // them.
    WardScaffold w{e, scene, id, engine::Atlas::Load(e.resources(), "art/" + id + "Atlas")};

    w.bedSpace = scene.CreateObject(id + "_BedSpace");
    w.bedSpace->transform().SetLocalPosition(L::BedSpace(1));

    w.staff = scene.CreateObject(id + "_Staff");
    Vec3 b = L::BedSpace(1);
    GameObject* points = Shapes::Pivot(e, w.staff, "WalkPoints", {});
    w.door = Shapes::Pivot(e, points, "Door", L::DoorCentre() + Vec3{-0.6f, 0, 0});
    // The three bed points share the +x side and are kept apart mainly along z: -0.2 for the
    // doctor, 1.1 for the nurse and 1.7 for the foot.
    w.nurseBedside = Shapes::Pivot(e, points, "NurseBedside", b + Vec3{0.95f, 0, 1.1f});
    w.station = Shapes::Pivot(e, points, "Station", L::StationCentre() + Vec3{0, 0, -0.8f});
    w.doctorBedside = Shapes::Pivot(e, points, "DoctorBedside", b + Vec3{0.85f, 0, -0.2f});
    w.doctorFoot = Shapes::Pivot(e, points, "DoctorFoot", b + Vec3{0.5f, 0, 1.7f});
    // Reads w.door, so the walk points have to be made before either figure.
    auto staffMember = [&](const char* name, Figure::Look look) {
        GameObject* figure = Figure::Build(e, w.staff, name, look);
        Figure::AddStaffClips(*figure->GetComponent<engine::Animation>());
        // The door's local position can be used directly under staff because "WalkPoints", its
        // parent, has no offset there.
        figure->transform().SetLocalPosition(w.door->transform().localPosition());
        figure->SetActive(false);
        return figure;
    };
    w.nurse = staffMember("Nurse", {{0.25f, 0.4f, 0.7f, 1}, {0.2f, 0.3f, 0.55f, 1}});
    w.doctor = staffMember("Doctor", {{0.95f, 0.95f, 0.95f, 1}, {0.25f, 0.25f, 0.3f, 1}});

    w.waypoints = scene.CreateObject(id + "_Waypoints");

    w.uiRoot = scene.CreateObject("UIRoot");
    // Fitting width and height keeps the whole 1280 x 720 design on a portrait screen too.
    auto* fit = w.uiRoot->AddComponent<engine::UIRoot>();
    fit->fitWidth = true;
    fit->fitHeight = true;

    GameObject* sections = scene.CreateObject("Sections");
    w.initializer = scene.CreateObject("SceneInitializer");
    w.initializer->SetTag("SceneInitializer");
    w.sections = w.initializer->AddComponent<ScenarioHandler>();
    // Names count from 1 but the list from 0, so "Section1" is scenarioList[0]. A count of 0
    // leaves the list empty.
    for (int i = 1; i <= sectionCount; ++i)
        w.sections->scenarioList.push_back(e.CreateObject("Section" + std::to_string(i), sections));
    return w;
}

// Meant for one call per scaffold: each call adds another state machine to the initializer and
// another bootstrapper object. A null result tells the caller not to use the machine, although the
// component stays on the initializer.
engine::StateMachine* WardScaffold::StartStoryline(std::initializer_list<std::pair<const char*, GameObject*>> variables) {
    auto* fsm = initializer->AddComponent<engine::StateMachine>();
    bool loaded = fsm->LoadGraph("graphs/" + id);
    if (loaded)
        for (auto& [name, object] : variables) SceneVariable(*fsm, name, object);
    GameObject* boot = scene.CreateObject("GameSceneBootstrapper");
    boot->AddComponent<GameSceneBootstrapper>()->sceneAtlas = atlas;
    return loaded ? fsm : nullptr;
}

}  // namespace ward

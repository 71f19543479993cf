#pragma once
// What every scenario scene repeats, built once: the ward scaffold over "SceneWardBase" (bed
// space 1 left for the scenario's own bed and patient, the nurse and the doctor at the door,
// the standard walk points, the camera waypoints' root, the UI root fitted to the screen, the
// story sections and the initializer with its handler), the storyline with its object
// variables, and the bootstrapper.
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "engine/math/Vec.h"

namespace engine {
class Atlas;
class Engine;
class GameObject;
class Scene;
class StateMachine;
}  // namespace engine

namespace engine {
class Animation;
}

namespace ward {

class PanelBuilder;
class ScenarioHandler;

// A camera waypoint: an empty at `at` facing `lookAt` (world positions).
engine::GameObject* Waypoint(engine::Engine& e, engine::GameObject* parent, const std::string& name, engine::Vec3 at,
                             engine::Vec3 lookAt);
// Declares an object variable of the storyline machine, as a scene sets its editor fields.
void SceneVariable(engine::StateMachine& fsm, const std::string& name, engine::GameObject* object);
// The talk animations most scenes use: the speaker talks and the other stays idle; a doctor who
// is not the speaker stops talking; nobody (-1, the patient, the student) leaves both idle.
void StaffTalk(int dialogState, engine::Animation* nurse, engine::Animation* doctor);

struct WardScaffold {
    engine::Engine& e;
    engine::Scene& scene;
    std::string id;                        // "NS1A": names the objects, the graph and the atlas
    std::shared_ptr<engine::Atlas> atlas;  // content "art/<id>Atlas"
    engine::GameObject* bedSpace = nullptr;   // "<id>_BedSpace" at bed space 1, empty
    engine::GameObject* staff = nullptr;      // "<id>_Staff", where the walk components go
    // Under staff/"WalkPoints": the door, beside the bed (nurse), the station, beside the
    // bed's head (doctor) and the foot of the bed.
    engine::GameObject* door = nullptr;
    engine::GameObject* nurseBedside = nullptr;
    engine::GameObject* station = nullptr;
    engine::GameObject* doctorBedside = nullptr;
    engine::GameObject* doctorFoot = nullptr;
    engine::GameObject* nurse = nullptr;      // hidden at the door, staff clips
    engine::GameObject* doctor = nullptr;
    engine::GameObject* waypoints = nullptr;  // "<id>_Waypoints"
    engine::GameObject* uiRoot = nullptr;     // "UIRoot", fits width and height
    engine::GameObject* initializer = nullptr;  // "SceneInitializer", tagged so
    ScenarioHandler* sections = nullptr;        // with one "Section<n>" per story section

    static WardScaffold Build(engine::Scene& scene, const std::string& id, int sectionCount);

    // The centre of bed space 1 on the floor (world).
    engine::Vec3 bed() const;
    // The builder of the scene's exercise panels: texts centred, button captions a little
    // smaller than the menu's, sprites from the scene atlas.
    PanelBuilder ExercisePanels() const;
    engine::GameObject* AddWaypoint(const std::string& name, engine::Vec3 at, engine::Vec3 lookAt) {
        return Waypoint(e, waypoints, name, at, lookAt);
    }
    // Loads "graphs/<id>" on the initializer (after its handler, so the graph reaches it),
    // declares `variables`, and adds the bootstrapper with the atlas. Null when the graph does
    // not load (logged by the loader); the bootstrapper is added either way.
    engine::StateMachine* StartStoryline(std::initializer_list<std::pair<const char*, engine::GameObject*>> variables);
};

}  // namespace ward

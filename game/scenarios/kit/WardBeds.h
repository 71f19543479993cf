#pragma once
// The bed of a scenario's bed space, made once for every scene: flat, or with the back section
// raised (the patient sits against it). Both stand on the bed space's floor at its centre.
namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace ward {

struct WardBeds {
    // "<name>" (the mattress, the object to tap or light), with the frame and the headboard.
    static engine::GameObject* Flat(engine::Engine& e, engine::GameObject* space, const char* name = "Bed1");
    // The seat "<name>" with its "Backrest" raised by `degrees` from flat (under the seat).
    static engine::GameObject* Raised(engine::Engine& e, engine::GameObject* space, const char* name = "Bed2",
                                      float degrees = 60);
};

}  // namespace ward

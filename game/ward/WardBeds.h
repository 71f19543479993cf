#pragma once
// The patient's bed in a bed space, in its two shapes: flat, and with the back section raised
// to about sixty degrees. A scene that switches between them builds both and shows one.
namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace ward {

struct WardBeds {
    // "Bed1" (the mattress), with frame and headboard, under `space`.
    static engine::GameObject* Flat(engine::Engine& e, engine::GameObject* space);
    // "Bed2" (the seat), with its "Backrest" raised.
    static engine::GameObject* Raised(engine::Engine& e, engine::GameObject* space);
};

}  // namespace ward

#pragma once
// One tappable marker over each reference point (a part of the patient, a device): the
// markers are made when the component is created, each anchored to its target so it follows
// it on screen, and a tap raises OnMarkerClicked with the marker's index.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace ward {

class HotSpotMarkers : public engine::Component {
public:
    std::vector<engine::Handle<engine::GameObject>> refTargets;  // set before the component wakes
    // A button with a sprite; its anchor offsets give the marker's size around its target.
    std::string markerTemplate = "Prefabs/HotSpotMarker";
    std::vector<engine::Handle<engine::Button>> btns;
    engine::Event<int> OnMarkerClicked;

    int count() const { return static_cast<int>(refTargets.size()); }
    const std::vector<engine::Handle<engine::Button>>& markers() const { return btns; }
    void OnMarkerTest(int idx);

protected:
    void Awake() override;
};

}  // namespace ward

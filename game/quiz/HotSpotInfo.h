#pragma once
// An exploration exercise on the markers of the same object: tapping a marker shows its
// description as a player line and hides the marker; once every marker was tapped, the graph's
// OnInfoPanelDone after the last line ends the exercise (ActionDone, and it hides itself).
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

class HotSpotMarkers;

class HotSpotInfo : public engine::Component {
public:
    std::vector<std::string> descriptions;  // one per marker
    engine::Handle<HotSpotMarkers> hotSpots;
    int clickCount = 0;

    void OnMarkerClicked(int idx);
    // Called by the graph each time a description line was closed.
    void OnInfoPanelDone();

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace ward

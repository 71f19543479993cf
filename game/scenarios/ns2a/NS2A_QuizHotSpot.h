#pragma once
// Tap the right spots on the patient's hotspot markers. Unscored: what it would earn goes to
// the developer log only. Every tap sends NextAction and hides its marker; a wrong tap also
// plays the wrong-answer line, whose closing sends NextAction again (the story absorbs it).
// It ends once every right marker was tapped.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

class HotSpotMarkers;

class NS2A_QuizHotSpot : public engine::Component {
public:
    std::vector<int> correctAnsIdx;
    engine::Handle<HotSpotMarkers> hotSpots;
    int attempt = 0;
    int correctCount = 0;

    void Show();
    void OnMarkerClicked(int idx);
    bool EvalAns(int markerIdx) const;
    void OnBtnNext();
    // 10 less 5 per wrong tap; logged, not added.
    int EvalScore() const;

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int RightMarkers() const;
    bool ended_ = false;
};

}  // namespace ward

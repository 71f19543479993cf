#pragma once
// The nurse's hotspots on the patient: a tap on marker i opens quiz i + 100 of the scene's quiz
// document with the full flow (the quiz scores itself) and hides the marker. The graph calls
// OnCorrect after each quiz's ActionDone; once every marker was tapped it sends ActionDone once
// more, which the graph takes as the end of the exercise. A tap while a quiz is open is ignored.
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

class HotSpotMarkers;

class NS2B_QuizHotSpotNurse : public engine::Component {
public:
    // The scene makes this many markers; the registration declares their quizzes from it, so
    // `wardsim check` proves each id + 100 is in the quiz document and counts its 10.
    static constexpr int kMarkers = 3;
    static constexpr int kQuizOffset = 100;

    engine::Handle<HotSpotMarkers> hotSpotMarkers;
    int numClicked = 0;

    void Show();
    void OnMarkerClicked(int idx);
    void OnCorrect();

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int Markers() const;
    bool quizOpen_ = false;
    bool ended_ = false;
};

}  // namespace ward

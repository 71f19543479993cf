#pragma once
// The hotspot exercise on the patient: find the signs. A right marker shows its picture and
// description on a panel; each wrong marker costs 5 points, without a floor. Each marker
// counts once (a tapped marker hides).
#include <optional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/scenarios/ns1b/ImgDescriptionContent.h"

namespace engine {
class GameObject;
class Label;
class OperationRegistry;
class Sprite;
}  // namespace engine

namespace ward {

class HotSpotMarkers;

class NS1B_QuizHotSpot : public engine::Component {
public:
    std::vector<int> correctAnsIdx;
    engine::Handle<engine::GameObject> panelImg;
    engine::Handle<engine::Sprite> panelSprite;
    engine::Handle<engine::Label> panelLbl;
    std::vector<ImgDescriptionContent> imgContents;
    engine::Handle<HotSpotMarkers> hotSpots;
    int clickCount = 0;
    int correctCount = 0;

    void OnMarkerClicked(int idx);
    bool EvalAns(int markerIdx) const;
    std::optional<ImgDescriptionContent> ContentGet(int correctIdx) const;
    void OnBtnNext();
    void EvalScore();
    // Shows the exercise; what the story calls, offering its 10 points.
    void Show();

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool PanelShown() const;
    bool ended_ = false;
};

}  // namespace ward

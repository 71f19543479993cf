#pragma once
// Find the problems: a full-screen picture (the HUD hidden while it shows), zoomed 1x to 3x
// by a slider and panned by dragging, where the student touches what is wrong. The first
// `numOfProb` spots of `allProb` are the problems; the last entry is the rest of the picture
// (a touch that finds nothing). Each problem found earns 10 at once; once every problem is
// found or `maxTouch` touches are made, the nurse's last line leads to the answers, the
// problems not found are scored as missed, and ActionDone goes to the graph. Touches after
// that count for nothing.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/widgets/PointerEvent.h"
#include "engine/widgets/Slider.h"

namespace engine {
class OperationRegistry;
class Transform;
}  // namespace engine

namespace ward {

class NS5A_TextureQuestionControl : public engine::Component {
public:
    static constexpr float kViewWidth = 1280, kViewHeight = 720;

    int numOfProb = 3;
    int maxTouch = 5;
    engine::Handle<engine::GameObject> referenceImageSprite;
    engine::Handle<engine::Slider> scrollBar;
    engine::Handle<engine::GameObject> answerTexture;
    std::vector<engine::Handle<engine::GameObject>> allProb;
    std::vector<std::string> probDes;

    // Shows the question; its problems are scored as "<exercise>1", "<exercise>2", ...
    // `offered` is what the graph counts for it: 10 a problem.
    void ShowQuestion(std::string exercise, int offered);
    void CountTouch(engine::GameObject* go);
    void OnChange_DragBar();
    void ShowAnswer();
    void ClickEnd();
    // Keeps the picture covering the view (run on every release).
    void ClampPan();
    // Dragging the picture (its EventListener) pans it.
    void OnDragPicture(engine::GameObject*, const engine::PointerEvent& e);

    int found() const { return curFoundProb; }
    int touches() const { return curTouchNum; }
    bool counting() const { return curFoundProb < numOfProb && curTouchNum < maxTouch; }

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void Score(int problem, bool right);

    int curFoundProb = 0;
    int curTouchNum = 0;
    std::vector<int> touchedProb;
    engine::Transform* refPicParent = nullptr;
    std::string exercise_;
    std::vector<bool> scored_;
    bool wasHeld_ = false;
    bool answered_ = false;
};

}  // namespace ward

#pragma once
// The lung exercise: the student listens to the back of the chest at six spots, comparing
// side with side from the top down, in one of two accepted orders (1 2 4 3 5 6 or
// 2 1 3 4 6 5). Either verdict ends the attempt (the verdict gate): taps are ignored until the
// exercise is shown again, so the wrong verdict cannot be overtaken by a finished order.
#include <array>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/widgets/Slider.h"
#include "engine/widgets/Sprite.h"
#include "game/effects/Sound.h"
#include "game/flow/VerdictGate.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

class NS1A_LungQuizControl : public engine::Component {
public:
    static constexpr int kSpots = 6;

    engine::Handle<engine::GameObject> zoomPanel;
    engine::Handle<engine::Sprite> referenceImageSprite;
    engine::Handle<engine::Slider> scrollBar;
    Sound wheezingSound;
    std::array<engine::Handle<engine::Sprite>, kSpots> spotSprite;
    std::vector<bool> selected = std::vector<bool>(kSpots, false);
    std::vector<int> sequence1{1, 2, 4, 3, 5, 6};
    std::vector<int> sequence2{2, 1, 3, 4, 6, 5};
    int answerLength = 6;
    int nextAnswer = 0;
    int useSequence = 1;
    bool isWrong = false;

    void ShowLungQuiz();
    void CloseLungQuiz();
    void OnClick_Spot1() { SelectSpot(1); }
    void OnClick_Spot2() { SelectSpot(2); }
    void OnClick_Spot3() { SelectSpot(3); }
    void OnClick_Spot4() { SelectSpot(4); }
    void OnClick_Spot5() { SelectSpot(5); }
    void OnClick_Spot6() { SelectSpot(6); }
    void SelectSpot(int optionNumber);
    void OnClick_Magnify();
    void OnChange_DragBar();
    // The zoom view's own close button.
    void OnClick_CloseZoom();
    void CorrectAnswerCallback();
    void WrongAnswerCallback();

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void OnEnable() override;

private:
    void ShowSpot(int index, const char* sprite);
    void Wrong();

    VerdictGate verdict_;
};

}  // namespace ward

#pragma once
// The patient's things that come off before theatre (an earring, a watch, a bracelet): each
// time the exercise is shown every item is put on its point of the patient and waits for a tap;
// a tap takes it off. Once every item is off it sends SceneEventDone. Unscored, no wrong answer.
// When hidden, the items leave the patient (they go back under this object, hidden).
#include <array>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

class ItmClick;

class NS2B_QuizRemovePatientItm : public engine::Component {
public:
    enum ITMS { EAR = 0, WRIST_L = 1, WRIST_R = 2, MAX = 3 };

    std::array<engine::Handle<engine::GameObject>, MAX> patientRefPoints;
    std::array<engine::Handle<engine::GameObject>, MAX> items;
    int itmClicked = 0;

    void Show();
    void OnItmClicked(engine::GameObject* item);

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Items whose point on the patient is set too: the exercise counts to this.
    int Pairs() const;
    ItmClick* ClickOf(engine::GameObject& item);
    bool ended_ = false;
};

}  // namespace ward

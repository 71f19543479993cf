#pragma once
// Priorities: the student picks, in the ward, what to check first. Each pick hides the object
// and the nurse says what it shows; from the second pick on the verdict goes to the graph
// (right when two right picks were made). The counters run on over retries, so a later right
// pick still passes; the graph scores each verdict as a try.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/scenarios/ns5a/NS5A_PickList.h"

namespace engine {
class OperationRegistry;
}

namespace ward {

class NS5A_CheckPriorityControl : public engine::Component {
public:
    engine::Handle<engine::GameObject> cameraCollider;
    std::vector<engine::Handle<engine::GameObject>> importantToCheck;
    std::vector<std::string> CheckedDes;
    std::vector<int> indexCorrectC;

    void OnPicked(engine::GameObject* go);
    void OnClick_Back();

    int picks() const { return curNumChecked; }
    int rightPicks() const { return correct; }

    static void RegisterOperations(engine::OperationRegistry& registry);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int curNumChecked = 0;
    int correct = 0;
    NS5A_PickList hidden_;
};

}  // namespace ward
